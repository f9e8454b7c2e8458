// The instrument's program (fxp) and bank (fxb) files: byte layouts, round
// trips of every preset and of the bank, files from the other deliverable,
// and damaged files that must leave the instrument exactly as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "RecordingHost.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace filetest;

namespace {

#if defined(QD_SETTING_WINDOWS)
// Just the fixture test at the end of this file branches on this; the other tests hold for both
// settings.
constexpr bool kWindowsSetting = true;
#else
constexpr bool kWindowsSetting = false;
#endif

constexpr int kParams = 31;
constexpr int kPresets = 10;
// Stored big-endian in a file, this number reads as the text "qt4x".
constexpr int32_t kQt4x = ('q' << 24) | ('t' << 16) | ('4' << 8) | 'x';

// Everything a file load could change.
struct PluginState {
  // The values in use now, as the host would save them. They can differ from all the stored
  // presets once a parameter has been moved.
  Bytes chunk;
  std::vector<std::string> names;
  VstIntPtr program = -1;
  // The stored presets with their names and values, so a load that altered a slot other than the
  // current one is noticed too.
  Bytes bank;
  bool operator==(const PluginState& o) const {
    return chunk == o.chunk && names == o.names && program == o.program && bank == o.bank;
  }
};

Bytes GetChunk(RecordingHost& h) {
  void* p = nullptr;
  // The instrument hands out a pointer to its own memory, so the bytes are copied before another
  // call can change them. A size of zero or less gives an empty result and the pointer is not
  // read.
  const VstIntPtr n = h.Dispatch(effGetChunk, 0, 0, &p);
  const uint8_t* b = static_cast<const uint8_t*>(p);
  return n > 0 ? Bytes(b, b + n) : Bytes();
}

// Takes the snapshot with reading calls alone: no program is selected and no parameter is set on
// the way. That lets the damage tests capture before and after a load and compare the two for
// equality.
PluginState Capture(RecordingHost& h) {
  PluginState s;
  s.chunk = GetChunk(h);
  for (int i = 0; i < kPresets; ++i) s.names.push_back(h.Plug()->GetPresetName(i));
  s.program = h.Dispatch(effGetProgram);
  ByteChunk bank;
  h.Plug()->SerializePresets(&bank);
  s.bank.assign(bank.GetBytes(), bank.GetBytes() + bank.Size());
  return s;
}

// A bank chunk as the instrument stores it: state header, then per preset its
// name, a defined flag and 31 doubles.
Bytes BankChunk(const std::vector<std::string>& names, const std::vector<std::vector<double>>& values) {
  Bytes c;
  // Values inside a chunk are in the machine's own byte order, while the file fields around it are
  // big-endian. On a little-endian machine this number is laid out as the bytes "tffp".
  PutNative<int32_t>(c, 0x70666674);
  PutNative<int32_t>(c, 0x00010000);
  for (size_t p = 0; p < names.size(); ++p) {
    // The name is preceded by its length and has no closing zero. "default" takes 4 + 7 bytes, and
    // its whole record 4 + 7 + 1 + 248 = 260.
    PutNative<int32_t>(c, static_cast<int32_t>(names[p].size()));
    c.insert(c.end(), names[p].begin(), names[p].end());
    c.push_back(1);
    for (double v : values[p]) PutNative<double>(c, v);
  }
  return c;
}

// Builds the 28 bytes that program and bank files share. The size at offset 4 is a placeholder of
// 0, so a caller that wants a valid file must run FinishSize after its last append. The count
// means parameters in a program file and presets in a bank file.
Bytes FileHeader(const char* format, int32_t version, int32_t count) {
  Bytes f;
  PutText(f, "CcnK");
  PutBE(f, 0);
  PutText(f, format);
  PutBE(f, version);
  PutBE(f, kQt4x);
  PutBE(f, 20000);
  PutBE(f, count);
  return f;
}

// The stored size leaves out the magic and the size field itself: a file of 316 bytes records 308.
void FinishSize(Bytes& f) { SetBE(f, 4, static_cast<int32_t>(f.size() - 8)); }

// A parameter-form program: header, 28-byte name, floats.
Bytes ParamProgram(const std::string& name, const std::vector<float>& values, int32_t nParams) {
  // The declared count and the number of floats are given separately and nothing here makes them
  // agree; that is up to the caller. With all 31 parameters the result is 56 + 4 * 31 = 180 bytes.
  Bytes f = FileHeader("FxCk", 1, nParams);
  Bytes nameField(28, 0);
  // At most 27 characters are copied into a field already filled with zeros, so the name is
  // zero-terminated at any length.
  std::memcpy(nameField.data(), name.data(), name.size() < 27 ? name.size() : 27);
  f.insert(f.end(), nameField.begin(), nameField.end());
  for (float v : values) PutBEFloat(f, v);
  FinishSize(f);
  return f;
}

class InstrumentFiles : public ::testing::Test {
 protected:
  void SetUp() override { host.Start(); }

  // A state that differs from every preset: preset 4, then one parameter moved.
  void MoveAwayFromDefaults() {
    // The program has to be chosen first, since choosing it loads all the parameters and would
    // wipe out the one moved by hand.
    host.Dispatch(effSetProgram, 0, 4);
    host.Effect()->setParameter(host.Effect(), 8, 0.123f);
  }

  RecordingHost host;
  // A directory of its own for the test, so files with the same name in different tests do not
  // meet.
  TempDir dir{"instrument-files"};
};

TEST_F(InstrumentFiles, ProgramFileHasTheChunkFormLayout) {
  host.Dispatch(effSetProgram, 0, 9);  // "Charged Water Drops"
  const std::string path = dir.File("drops.fxp");
  ASSERT_TRUE(host.Plug()->SaveProgramAsFXP(path.c_str()));
  const Bytes f = ReadFile(path);
  // 28 bytes of header, 28 of name, 4 of chunk length and the 256-byte state chunk: 316.
  ASSERT_EQ(f.size(), 316u);
  EXPECT_EQ(Text(f, 0, 4), "CcnK");
  EXPECT_EQ(BE(f, 4), 308);
  EXPECT_EQ(Text(f, 8, 4), "FPCh");
  EXPECT_EQ(BE(f, 12), 1);
  EXPECT_EQ(BE(f, 16), kQt4x);
  EXPECT_EQ(BE(f, 20), 20000);
  EXPECT_EQ(BE(f, 24), kParams);
  EXPECT_EQ(Text(f, 28, 19), "Charged Water Drops");
  // The name has 19 characters and starts at 28, so it ends before 47. The remaining nine bytes of
  // the field must be zero and not leftovers from memory.
  EXPECT_EQ(Bytes(f.begin() + 47, f.begin() + 56), Bytes(9, 0));
  EXPECT_EQ(BE(f, 56), 256);
  EXPECT_EQ(Text(f, 60, 4), "tffp");
  EXPECT_EQ(GetNative<int32_t>(f, 64), 0x00010000);
  // The chunk inside is the state chunk the host gets.
  EXPECT_EQ(Bytes(f.begin() + 60, f.end()), GetChunk(host));
  // The values start at 68: the chunk begins at 60 and its own header takes 8 bytes. Delay Time,
  // parameter 27, is therefore at 68 + 216 = 284.
  EXPECT_DOUBLE_EQ(GetNative<double>(f, 68 + 8 * 0), 80.0);    // Volume
  EXPECT_DOUBLE_EQ(GetNative<double>(f, 68 + 8 * 27), 350.0);  // Delay Time
}

TEST_F(InstrumentFiles, EveryPresetRoundTripsThroughAProgramFile) {
  for (int p = 0; p < kPresets; ++p) {
    host.Dispatch(effSetProgram, 0, p);
    const std::vector<float> saved = AllParameters(host.Effect());
    const std::string path = dir.File("p" + std::to_string(p) + ".fxp");
    ASSERT_TRUE(host.Plug()->SaveProgramAsFXP(path.c_str()));

    // Three places further, wrapping at ten, is never the same preset: preset 8 goes to 1. Without
    // this move a load that did nothing would pass.
    host.Dispatch(effSetProgram, 0, (p + 3) % kPresets);
    // Counted after the program change, so that the one extra display update expected below can
    // only belong to the load.
    const int displays = host.Count(audioMasterUpdateDisplay);
    ASSERT_TRUE(host.Plug()->LoadProgramFromFXP(path.c_str())) << p;
    EXPECT_EQ(AllParameters(host.Effect()), saved) << p;
    EXPECT_EQ(host.Count(audioMasterUpdateDisplay), displays + 1);
  }
}

TEST_F(InstrumentFiles, BankFileHoldsEveryPresetBehindTheStateHeader) {
  // A current program other than 0 keeps the field at offset 28 apart from the zeros that follow
  // it.
  host.Dispatch(effSetProgram, 0, 6);
  const std::string path = dir.File("bank.fxb");
  ASSERT_TRUE(host.Plug()->SaveBankAsFXB(path.c_str()));
  const Bytes f = ReadFile(path);
  EXPECT_EQ(Text(f, 0, 4), "CcnK");
  EXPECT_EQ(BE(f, 4), static_cast<int32_t>(f.size() - 8));
  EXPECT_EQ(Text(f, 8, 4), "FBCh");
  EXPECT_EQ(BE(f, 12), 2);
  EXPECT_EQ(BE(f, 16), kQt4x);
  EXPECT_EQ(BE(f, 20), 20000);
  EXPECT_EQ(BE(f, 24), kPresets);
  EXPECT_EQ(BE(f, 28), 6);
  // Reserved bytes between the current program and the chunk length: 32 + 124 = 156.
  EXPECT_EQ(Bytes(f.begin() + 32, f.begin() + 156), Bytes(124, 0));
  EXPECT_EQ(BE(f, 156), static_cast<int32_t>(f.size() - 160));
  EXPECT_EQ(Text(f, 160, 4), "tffp");
  // Behind the header: the bank chunk, first record "default".
  EXPECT_EQ(GetNative<int32_t>(f, 168), 7);
  // The record's length field occupies 168 to 171, the name 172 to 178, and the defined flag
  // follows at 179.
  EXPECT_EQ(Text(f, 172, 7), "default");
  EXPECT_EQ(f[179], 1);
  ByteChunk bank;
  host.Plug()->SerializePresets(&bank);
  // The bytes from 168 on are what SerializePresets writes; the 8-byte state header before them is
  // added by the file format.
  EXPECT_EQ(Bytes(f.begin() + 168, f.end()), Bytes(bank.GetBytes(), bank.GetBytes() + bank.Size()));
}

TEST_F(InstrumentFiles, ALoadedBankReplacesEveryPresetAndSavesBackIdentically) {
  std::vector<std::string> names;
  std::vector<std::vector<double>> values;
  // Longer than the 28-byte name field of a program file, yet a bank chunk must keep it whole. The
  // end of this test checks both.
  const std::string longName(40, 'L');
  for (int p = 0; p < kPresets; ++p) {
    names.push_back(p == 2 ? longName : "Bank " + std::to_string(p));
    std::vector<double> v(kParams);
    // The vector starts at zero, which is outside the range of parameters such as 6 (0.1 to 10),
    // 26 (60 to 240) and 30 (415 to 466). These get values inside their range, because the byte
    // comparison further down needs the doubles to survive the load unaltered.
    for (int rate : {6, 14, 18, 21, 24}) v[rate] = 1.0 + 0.5 * p;
    v[0] = 10.0 * p;      // Volume
    v[26] = 60.0 + p;     // Tempo
    v[30] = 430.0 + p;    // Fine Tuning
    v[7] = p % 4;         // Tremolo Shape
    v[16] = 0.5 + 0.5 * p;  // Waveform
    values.push_back(v);
  }
  Bytes f = FileHeader("FBCh", 2, kPresets);
  PutBE(f, 0);  // current program (not used by the chunk form)
  // The fields so far end at 32; zeros fill the reserved part up to 156, where the chunk length
  // belongs.
  f.resize(156, 0);
  const Bytes chunk = BankChunk(names, values);
  PutBE(f, static_cast<int32_t>(chunk.size()));
  f.insert(f.end(), chunk.begin(), chunk.end());
  FinishSize(f);
  const std::string in = dir.File("in.fxb");
  WriteFile(in, f);

  // Selected before the load, so the instrument has to refresh the values in use from the new
  // preset 2 and not just replace the stored slots.
  host.Dispatch(effSetProgram, 0, 2);
  ASSERT_TRUE(host.Plug()->LoadBankFromFXB(in.c_str()));
  const PluginState s = Capture(host);
  for (int p = 0; p < kPresets; ++p) EXPECT_EQ(host.Plug()->GetPresetName(p), names[p]);
  // The current preset (2) was restored from the new bank.
  EXPECT_EQ(s.program, 2);
  // Preset 2 was given Volume 10 * 2 = 20 out of 100, and Tempo 60 + 2 = 62, which lies 2 above
  // the minimum in a span of 180.
  EXPECT_FLOAT_EQ(host.Effect()->getParameter(host.Effect(), 0), 0.2f);
  EXPECT_FLOAT_EQ(host.Effect()->getParameter(host.Effect(), 26), 2.0f / 180.0f);

  const std::string out = dir.File("out.fxb");
  ASSERT_TRUE(host.Plug()->SaveBankAsFXB(out.c_str()));
  Bytes expected = f;
  // Nothing but the current program may differ between the file read and the file written: the
  // input said 0, the instrument is at 2.
  SetBE(expected, 28, 2);  // the saved file records the current program
  EXPECT_EQ(ReadFile(out), expected);

  // A program name is cut to 27 characters and a zero in a program file.
  const std::string prog = dir.File("long.fxp");
  // The current preset is still number 2, the one with the 40-letter name. Its 27 kept letters
  // fill bytes 28 to 54 and the zero is at 55.
  ASSERT_TRUE(host.Plug()->SaveProgramAsFXP(prog.c_str()));
  const Bytes pf = ReadFile(prog);
  EXPECT_EQ(Text(pf, 28, 27), std::string(27, 'L'));
  EXPECT_EQ(pf[55], 0);
}

TEST_F(InstrumentFiles, ASlotABankLeftUndefinedSavesBackAsItsNewState) {
  // A bank of the factory presets with "Percussion" (3) undefined: the slot
  // keeps its old chunk until something defines it again.
  Bytes chunk;
  PutNative<int32_t>(chunk, 0x70666674);
  PutNative<int32_t>(chunk, 0x00010000);
  for (int p = 0; p < kPresets; ++p) {
    // Names and values are taken from the running instrument, so the bank matches the factory
    // presets under either setting.
    const IPreset* preset = host.Plug()->GetPreset(p);
    const std::string name = preset->mName;
    PutNative<int32_t>(chunk, static_cast<int32_t>(name.size()));
    chunk.insert(chunk.end(), name.begin(), name.end());
    // A flag of 0 ends the record: no values follow it, and the next preset's name length comes
    // straight after. Writing values here would shift all the later records.
    chunk.push_back(p == 3 ? 0 : 1);
    const uint8_t* bytes = preset->mChunk.GetBytes();
    if (p != 3) chunk.insert(chunk.end(), bytes, bytes + preset->mChunk.Size());
  }
  Bytes f = FileHeader("FBCh", 2, kPresets);
  PutBE(f, 0);
  f.resize(156, 0);
  PutBE(f, static_cast<int32_t>(chunk.size()));
  f.insert(f.end(), chunk.begin(), chunk.end());
  FinishSize(f);
  const std::string in = dir.File("undefined.fxb");
  WriteFile(in, f);
  ASSERT_TRUE(host.Plug()->LoadBankFromFXB(in.c_str()));

  // Choosing the slot makes it a user preset of the state in use.
  host.Dispatch(effSetProgram, 0, 4);
  // The moved parameter gives a state that no factory preset holds, so slot 3 can be recognized as
  // a copy of it.
  host.Effect()->setParameter(host.Effect(), 8, 0.123f);
  const std::vector<float> state = AllParameters(host.Effect());
  // The first visit defines the slot from the current state. Going to 0 and back then proves that
  // the state was stored, since simply leaving the parameters alone on the first visit would look
  // the same.
  host.Dispatch(effSetProgram, 0, 3);
  host.Dispatch(effSetProgram, 0, 0);
  host.Dispatch(effSetProgram, 0, 3);
  EXPECT_EQ(AllParameters(host.Effect()), state);

  // The re-saved bank loads elsewhere with every name and value.
  const std::string out = dir.File("resaved.fxb");
  ASSERT_TRUE(host.Plug()->SaveBankAsFXB(out.c_str()));
  // A second instrument still has its factory presets, so whatever it shows after the load must
  // have come through the file.
  RecordingHost other;
  other.Start();
  ASSERT_TRUE(other.Plug()->LoadBankFromFXB(out.c_str()));
  for (int p = 0; p < kPresets; ++p) {
    EXPECT_STREQ(other.Plug()->GetPresetName(p), host.Plug()->GetPresetName(p)) << p;
    // Both instruments step through the presets together, which also compares what a program
    // change loads and not only the names.
    host.Dispatch(effSetProgram, 0, p);
    other.Dispatch(effSetProgram, 0, p);
    EXPECT_EQ(AllParameters(other.Effect()), AllParameters(host.Effect())) << p;
  }
  // Defining the slot also renamed it, and the new name travels in the file with the values.
  EXPECT_STREQ(other.Plug()->GetPresetName(3), "user preset 1");
}

TEST_F(InstrumentFiles, ProgramFilesInOtherAcceptedForms) {
  // A chunk-form program whose chunk has no state header.
  host.Dispatch(effSetProgram, 0, 7);
  const Bytes withHeader = GetChunk(host);
  const std::vector<float> deepDream = AllParameters(host.Effect());
  Bytes f = FileHeader("FPCh", 1, kParams);
  f.resize(56, 0);
  // The length covers what is really appended: 256 - 8 = 248 bytes, exactly 31 doubles. The loader
  // has to take the first bytes as a value when the state header is absent.
  PutBE(f, static_cast<int32_t>(withHeader.size() - 8));
  f.insert(f.end(), withHeader.begin() + 8, withHeader.end());
  FinishSize(f);
  const std::string bare = dir.File("bare.fxp");
  WriteFile(bare, f);
  // Moves off preset 7, so that its values can only return through the file.
  host.Dispatch(effSetProgram, 0, 0);
  ASSERT_TRUE(host.Plug()->LoadProgramFromFXP(bare.c_str()));
  EXPECT_EQ(AllParameters(host.Effect()), deepDream);

  // A parameter-form program with values for the first five parameters only.
  host.Dispatch(effSetProgram, 0, 0);
  const std::vector<float> before = AllParameters(host.Effect());
  const std::vector<float> five = {0.9f, 0.25f, 0.5f, 0.75f, 1.0f};
  const std::string partial = dir.File("partial.fxp");
  // The header declares 5 parameters and five floats follow, so the file is consistent, only
  // shorter than a full program.
  WriteFile(partial, ParamProgram("five", five, 5));
  ASSERT_TRUE(host.Plug()->LoadProgramFromFXP(partial.c_str()));
  const std::vector<float> after = AllParameters(host.Effect());
  // Parameters the file does not cover keep the value they had just before the load; they are not
  // reset to zero.
  for (int i = 0; i < kParams; ++i) EXPECT_FLOAT_EQ(after[i], i < 5 ? five[i] : before[i]) << i;
}

TEST_F(InstrumentFiles, ParameterFormBankSetsEveryPresetAndACurrentProgram) {
  const struct {
    int32_t current;
    int expectedProgram;
  } cases[] = {{3, 3}, {99, 1}, {-1, 1}};  // outside the presets: the current one stays
  for (const auto& c : cases) {
    // Each case needs untouched factory presets, as the bank loaded by the previous case would
    // have replaced them.
    RecordingHost h;
    h.Start();
    // Starting at program 1 tells the outcomes apart: a request for 3 moves there, while 99 and -1
    // leave 1 in place and do not fall back to 0.
    h.Dispatch(effSetProgram, 0, 1);
    Bytes f = FileHeader("FxBk", 2, kPresets);
    PutBE(f, c.current);
    f.resize(156, 0);
    for (int p = 0; p < kPresets; ++p) {
      std::vector<float> v(kParams, 0.0f);
      // Preset p gets its own Volume, so the value also identifies the preset. Program 3 must read
      // 0.05 * 4 = 0.2, program 1 must read 0.1.
      v[0] = 0.05f * static_cast<float>(p + 1);  // Volume 5, 10, ... 50
      const Bytes prog = ParamProgram("ignored", v, kParams);
      f.insert(f.end(), prog.begin(), prog.end());
    }
    FinishSize(f);
    const std::string path = dir.File("params.fxb");
    WriteFile(path, f);
    ASSERT_TRUE(h.Plug()->LoadBankFromFXB(path.c_str())) << c.current;
    EXPECT_EQ(h.Dispatch(effGetProgram), c.expectedProgram) << c.current;
    // The values in use must follow the new bank as well, even when the current program number did
    // not change.
    EXPECT_FLOAT_EQ(h.Effect()->getParameter(h.Effect(), 0), 0.05f * (c.expectedProgram + 1)) << c.current;
    // Every preset holds its program's values; the names stay.
    for (int p = 0; p < kPresets; ++p) {
      h.Dispatch(effSetProgram, 0, p);
      EXPECT_FLOAT_EQ(h.Effect()->getParameter(h.Effect(), 0), 0.05f * (p + 1)) << p;
    }
    char name[256] = {};
    h.Dispatch(effGetProgramNameIndexed, 9, 0, name);
    // The embedded programs were all named "ignored", so finding the factory name shows that a
    // parameter-form bank brings values without names.
    EXPECT_STREQ(name, "Charged Water Drops");
  }
}

// One way to spoil a file, with the text reported on failure. The maker gets the valid bytes and
// returns a changed copy, so the cases do not build on each other.
struct Damage {
  const char* what;
  // A plain function pointer: lambdas convert to it only when they capture nothing.
  Bytes (*make)(const Bytes& valid);
};

// Writes each damaged version, tries to load it and compares the whole state before and after. The
// valid bytes must come from the format that the bank flag selects, or the cases would be refused
// for the wrong reason.
void ExpectEveryDamagedFileRejected(RecordingHost& host, TempDir& dir, const Bytes& valid,
                                    const std::vector<Damage>& cases, bool bank) {
  for (const Damage& d : cases) {
    const std::string path = dir.File("damaged");
    WriteFile(path, d.make(valid));
    // Captured anew for each case, so one wrongly accepted file does not make all the following
    // cases fail too.
    const PluginState before = Capture(host);
    const int displays = host.Count(audioMasterUpdateDisplay);
    const bool loaded = bank ? host.Plug()->LoadBankFromFXB(path.c_str())
                             : host.Plug()->LoadProgramFromFXP(path.c_str());
    EXPECT_FALSE(loaded) << d.what;
    EXPECT_TRUE(Capture(host) == before) << d.what;
    // A refused load must also stay silent: telling the host to refresh would announce a change
    // that did not happen.
    EXPECT_EQ(host.Count(audioMasterUpdateDisplay), displays) << d.what;
  }
}

// Asking for more bytes than there are returns the whole file. The size stored at offset 4 is not
// corrected, here or in the helpers below.
Bytes Truncated(const Bytes& v, size_t n) { return Bytes(v.begin(), v.begin() + (n < v.size() ? n : v.size())); }
// Overwrites four bytes in a copy; the offset must leave room for them, as nothing is extended.
Bytes WithBE(const Bytes& v, size_t at, int32_t x) {
  Bytes b = v;
  SetBE(b, at, x);
  return b;
}
// Copies four characters without the closing zero, so the field after the text keeps its value.
Bytes WithText(const Bytes& v, size_t at, const char* four) {
  Bytes b = v;
  std::memcpy(b.data() + at, four, 4);
  return b;
}
Bytes Oversized(const Bytes& v) {
  Bytes b = v;
  // The valid bytes stay in front and zeros follow up to 17 MiB, so it is the length that sets
  // this file apart.
  b.resize(17u * 1024u * 1024u, 0);
  return b;
}

TEST_F(InstrumentFiles, DamagedProgramFilesChangeNothing) {
  host.Dispatch(effSetProgram, 0, 5);
  const std::string path = dir.File("valid.fxp");
  ASSERT_TRUE(host.Plug()->SaveProgramAsFXP(path.c_str()));
  const Bytes valid = ReadFile(path);
  // The file holds preset 5 and the instrument is now elsewhere. A load that went through, even in
  // part, would show up in the comparison.
  MoveAwayFromDefaults();

  // Some cases repair the chunk length at 56 so that a later check is reached. Cut at 200 with a
  // length of 140, the file is consistent, but behind the 8-byte state header are 132 bytes, or
  // 16.5 doubles where 31 are needed. Cut at 66 with a length of 6, the chunk holds the four
  // letters and half of the version. The plain cut at 200 keeps its length of 256 and runs past
  // the end of the file instead.
  const std::vector<Damage> cases = {
      {"empty file", [](const Bytes&) { return Bytes(); }},
      {"19 bytes", [](const Bytes& v) { return Truncated(v, 19); }},
      {"wrong chunk magic", [](const Bytes& v) { return WithText(v, 0, "XcnK"); }},
      {"format version 2", [](const Bytes& v) { return WithBE(v, 12, 2); }},
      {"another plug-in", [](const Bytes& v) { return WithBE(v, 16, 0x41424344); }},
      {"unknown format", [](const Bytes& v) { return WithText(v, 8, "FXYZ"); }},
      {"bank format in a program file", [](const Bytes& v) { return WithText(v, 8, "FBCh"); }},
      {"cut before the chunk", [](const Bytes& v) { return Truncated(v, 58); }},
      {"cut inside the values", [](const Bytes& v) { return Truncated(v, 200); }},
      {"chunk size beyond the file", [](const Bytes& v) { return WithBE(v, 56, 1000); }},
      {"negative chunk size", [](const Bytes& v) { return WithBE(v, 56, -4); }},
      {"chunk too short for every parameter",
       [](const Bytes& v) { return WithBE(Truncated(v, 200), 56, 140); }},
      {"state header without its version", [](const Bytes& v) { return WithBE(Truncated(v, 66), 56, 6); }},
      {"parameter form missing floats",
       [](const Bytes& v) {
         // Forty bytes behind the 56-byte header hold ten floats, while the count written next
         // promises 31.
         Bytes b = WithText(Truncated(v, 56 + 40), 8, "FxCk");
         return WithBE(b, 24, 31);
       }},
      {"parameter form with a negative count",
       [](const Bytes& v) { return WithBE(WithText(v, 8, "FxCk"), 24, -3); }},
      {"oversized", Oversized},
  };
  ExpectEveryDamagedFileRejected(host, dir, valid, cases, false);

  // No file, an empty path, a directory.
  const PluginState before = Capture(host);
  EXPECT_FALSE(host.Plug()->LoadProgramFromFXP(dir.File("missing.fxp").c_str()));
  EXPECT_FALSE(host.Plug()->LoadProgramFromFXP(""));
  EXPECT_FALSE(host.Plug()->LoadProgramFromFXP(nullptr));
  // An empty name yields the path of the directory itself, which exists but cannot be read as a
  // file.
  EXPECT_FALSE(host.Plug()->LoadProgramFromFXP(dir.File("").c_str()));
  EXPECT_TRUE(Capture(host) == before);
}

TEST_F(InstrumentFiles, DamagedBankFilesChangeNothing) {
  const std::string path = dir.File("valid.fxb");
  ASSERT_TRUE(host.Plug()->SaveBankAsFXB(path.c_str()));
  const Bytes valid = ReadFile(path);
  // Comes after the save, so the valid bank records another current program than the one the
  // instrument is in now.
  MoveAwayFromDefaults();

  // Offsets inside the valid bank chunk: record p starts at 168 + sum of the
  // earlier records (4 + name + 1 + 248 bytes each).
  const std::vector<Damage> cases = {
      {"empty file", [](const Bytes&) { return Bytes(); }},
      {"31 bytes", [](const Bytes& v) { return Truncated(v, 31); }},
      {"wrong chunk magic", [](const Bytes& v) { return WithText(v, 0, "CCNK"); }},
      {"another plug-in", [](const Bytes& v) { return WithBE(v, 16, 0x41424344); }},
      {"unknown format", [](const Bytes& v) { return WithText(v, 8, "FBXX"); }},
      {"program format in a bank file", [](const Bytes& v) { return WithText(v, 8, "FPCh"); }},
      {"cut before the chunk", [](const Bytes& v) { return Truncated(v, 159); }},
      {"chunk size beyond the file", [](const Bytes& v) { return WithBE(v, 156, 100000); }},
      {"negative chunk size", [](const Bytes& v) { return WithBE(v, 156, -1); }},
      {"cut inside a later preset",
       [](const Bytes& v) {
         // 1040 bytes are dropped from the end and the chunk length is lowered to match, so the
         // outer sizes agree. The first presets still read correctly before the data runs out, and
         // none of them may be kept.
         const size_t cut = v.size() - 4 * 260;
         return WithBE(Truncated(v, cut), 156, static_cast<int32_t>(cut - 160));
       }},
      {"corrupt name length of the first preset",
       [](const Bytes& v) {
         Bytes b = v;
         const int32_t bad = -7;
         // Offset 168 is the name length of the first record. It is copied in native byte order,
         // like the rest of the chunk, so the helper for big-endian fields does not fit.
         std::memcpy(b.data() + 168, &bad, 4);
         return b;
       }},
      {"name length past the chunk",
       [](const Bytes& v) {
         Bytes b = v;
         // Just 15 below the largest 32-bit integer: adding 16 or more to it in 32 bits would wrap
         // to a negative number, and a simple end-of-data comparison would then let it through.
         const int32_t bad = 0x7ffffff0;
         std::memcpy(b.data() + 168, &bad, 4);
         return b;
       }},
      {"parameter programs beyond the file",
       [](const Bytes& v) { return WithBE(WithText(Truncated(v, 156), 8, "FxBk"), 24, 10); }},
      {"parameter program count near the integer limit",
       [](const Bytes& v) { return WithBE(WithText(Truncated(v, 156), 8, "FxBk"), 24, 0x7fffffff); }},
      {"oversized", Oversized},
  };
  // The last parameter-form case raises the same concern with its count: 0x7fffffff programs of
  // 180 bytes each is a product far beyond 32 bits.
  ExpectEveryDamagedFileRejected(host, dir, valid, cases, true);
}

TEST_F(InstrumentFiles, DamagedParameterBanksChangeNoPreset) {
  // A valid parameter bank, damaged in its fourth program.
  Bytes valid = FileHeader("FxBk", 2, kPresets);
  PutBE(valid, 0);
  valid.resize(156, 0);
  for (int p = 0; p < kPresets; ++p) {
    // All values are 0.5, which differs from the moved state, so even a single applied program
    // would be noticed.
    const Bytes prog = ParamProgram("p", std::vector<float>(kParams, 0.5f), kParams);
    valid.insert(valid.end(), prog.begin(), prog.end());
  }
  FinishSize(valid);
  MoveAwayFromDefaults();
  // Three programs of 56 + 124 = 180 bytes stand before the fourth: 156 + 540 = 696.
  const size_t third = 156 + 3 * (56 + 4 * kParams);
  // Static, because the lambdas below must capture nothing to become function pointers, and a
  // lambda may use a static local without capturing it.
  static size_t at;
  at = third;
  const std::vector<Damage> cases = {
      {"fourth program not a parameter program", [](const Bytes& v) { return WithText(v, at + 8, "FPCh"); }},
      {"fourth program of version 2", [](const Bytes& v) { return WithBE(v, at + 12, 2); }},
      {"fourth program with 30 parameters", [](const Bytes& v) { return WithBE(v, at + 24, 30); }},
      {"fourth program without its magic", [](const Bytes& v) { return WithText(v, at, "XXXX"); }},
      {"cut inside the last program", [](const Bytes& v) { return Truncated(v, v.size() - 2); }},
  };
  // The first three programs are intact, so the fault is met after valid data. The loader has to
  // check the whole bank before it stores a single preset.
  ExpectEveryDamagedFileRejected(host, dir, valid, cases, true);
}

TEST_F(InstrumentFiles, AFailedSaveLeavesTheOldFileAsItWas) {
  const std::string path = dir.File("keep.fxp");
  WriteFile(path, Bytes(1000, 0xAB));
  // The temporary file cannot be created: a directory stands in its place.
  std::filesystem::create_directory(path + ".saving");
  // A save goes to the path with ".saving" added and replaces the real file afterwards. With that
  // name taken by a directory, both kinds of save must fail before the old file is touched.
  EXPECT_FALSE(host.Plug()->SaveProgramAsFXP(path.c_str()));
  EXPECT_FALSE(host.Plug()->SaveBankAsFXB(path.c_str()));
  EXPECT_EQ(ReadFile(path), Bytes(1000, 0xAB));

  // Missing parent directories are not created; the save simply fails.
  EXPECT_FALSE(host.Plug()->SaveProgramAsFXP(dir.File("no/such/dir.fxp").c_str()));
  EXPECT_FALSE(host.Plug()->SaveProgramAsFXP(""));
  EXPECT_FALSE(host.Plug()->SaveBankAsFXB(nullptr));

  // A successful save replaces a longer old file completely.
  std::filesystem::remove(path + ".saving");
  ASSERT_TRUE(host.Plug()->SaveProgramAsFXP(path.c_str()));
  // The old file had 1000 bytes, so a save that wrote over its start without replacing it would
  // still show 1000.
  EXPECT_EQ(ReadFile(path).size(), 316u);
  EXPECT_FALSE(std::filesystem::exists(path + ".saving"));
}

// Every file under the directory, links included, by name.
std::vector<std::string> Listing(const TempDir& d) {
  // Appending an empty name leaves a separator at the end, and parent_path removes it again, which
  // gives the temporary directory itself.
  const std::filesystem::path dir = (d / "").parent_path();
  std::vector<std::string> names;
  // The iterator does not descend through links to directories by default, so a link appears as
  // one entry under its own name. Forward slashes in the result let it compare with the paths in
  // the cases on any platform.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
    names.push_back(e.path().lexically_relative(dir).generic_string());
  // Directory order is unspecified; sorting makes two listings comparable.
  std::sort(names.begin(), names.end());
  return names;
}

// One call writes one file: a bank or a program, as the flag says.
bool SaveBoth(RecordingHost& host, const std::string& path, bool bank) {
  return bank ? host.Plug()->SaveBankAsFXB(path.c_str()) : host.Plug()->SaveProgramAsFXP(path.c_str());
}

TEST_F(InstrumentFiles, SavingThroughASymbolicLinkWritesItsTarget) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    // The second text is stored in the link as it stands and is resolved from the link's own
    // directory. That is why "links/l.fxp" needs "../data/t.fxp" to reach the data directory.
    std::vector<std::pair<std::string, std::string>> links;  // link, what it points to
    std::string saved, target;
    bool targetExists;
  };
  const std::vector<Case> cases = {
      {"link beside its target", {{"l.fxp", "t.fxp"}}, "l.fxp", "t.fxp", true},
      {"link into another directory", {{"links/l.fxp", "../data/t.fxp"}}, "links/l.fxp", "data/t.fxp", true},
      {"chain of links", {{"a.fxp", "b.fxp"}, {"b.fxp", "data/t.fxp"}}, "a.fxp", "data/t.fxp", true},
      {"link to a file not yet made", {{"l.fxp", "data/new.fxp"}}, "l.fxp", "data/new.fxp", false},
  };
  for (bool bank : {false, true}) {
    for (const Case& c : cases) {
      // A new directory for each case and each kind of file, since the cases reuse names such as
      // "l.fxp".
      TempDir d{"links"};
      fs::create_directories(d / "links");
      fs::create_directories(d / "data");
      if (c.targetExists) WriteFile(d / c.target, Bytes(1000, 0xAB));
      try {
        for (const auto& l : c.links) fs::create_symlink(l.second, d / l.first);
      } catch (const fs::filesystem_error&) {
        // Skipping returns from the test, so the remaining cases are dropped as well.
        GTEST_SKIP() << "this system makes no symbolic links";
      }
      // Taken once the links and the old target exist, so any difference afterwards is due to the
      // save.
      const std::vector<std::string> before = Listing(d);
      ASSERT_TRUE(SaveBoth(host, d.File(c.saved), bank)) << c.what;
      // The links stay links to where they pointed; the target holds the file.
      for (const auto& l : c.links) {
        // Renaming a finished file onto the link would replace the link and leave the old target
        // behind; both are checked here.
        ASSERT_TRUE(fs::is_symlink(d / l.first)) << c.what;
        EXPECT_EQ(fs::read_symlink(d / l.first).generic_string(), l.second) << c.what;
      }
      const Bytes saved = ReadFile(d / c.target);
      // A bank's size is not fixed here, so it is compared with what reading through the link
      // gives. A program always has 316 bytes.
      EXPECT_EQ(saved.size(), bank ? ReadFile(d / c.saved).size() : 316u) << c.what;
      EXPECT_EQ(Text(saved, 0, 4), "CcnK") << c.what;
      // No temporary file is left anywhere; a new target is the only new name.
      std::vector<std::string> expected = before;
      if (!c.targetExists) expected.push_back(c.target);
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(Listing(d), expected) << c.what;
    }
  }
}

TEST_F(InstrumentFiles, AFileMarkedReadOnlyIsNotReplaced) {
  // A file that grants writing to no one is read-only for every user, the
  // superuser included, as the read-only attribute is on Windows.
  namespace fs = std::filesystem;
  const std::string path = dir.File("locked.fxp");
  WriteFile(path, Bytes(1000, 0xAB));
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Read back instead of assumed, because a platform may not keep exactly the bits that were asked
  // for.
  const fs::perms locked = fs::status(path).permissions();
  for (bool bank : {false, true}) EXPECT_FALSE(SaveBoth(host, path, bank)) << bank;
  try {
    fs::create_symlink("locked.fxp", dir / "link.fxp");
    // The refusal has to hold for the file behind a link too, and the link itself must survive the
    // attempt.
    EXPECT_FALSE(SaveBoth(host, dir.File("link.fxp"), false));
    EXPECT_TRUE(fs::is_symlink(dir / "link.fxp"));
  } catch (const fs::filesystem_error&) {
    // no symbolic links on this system
  }
  EXPECT_EQ(ReadFile(path), Bytes(1000, 0xAB));
  EXPECT_EQ(fs::status(path).permissions(), locked);
  EXPECT_FALSE(fs::exists(path + ".saving"));
  // Adding the owner's write bit and nothing else makes the same save succeed, which shows that
  // the missing bit was the reason for the refusals.
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_TRUE(SaveBoth(host, path, false));
}

#ifndef _WIN32
TEST_F(InstrumentFiles, ASaveKeepsTheReplacedFilesPermissions) {
  namespace fs = std::filesystem;
  const std::string path = dir.File("private.fxp");
  WriteFile(path, Bytes(10, 1));
  // Narrower than the usual result for a new file, which would be readable by others under a umask
  // such as 022. A save that replaced the file without carrying the permissions over would widen
  // them.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(host.Plug()->SaveProgramAsFXP(path.c_str()));
  EXPECT_EQ(ReadFile(path).size(), 316u);
  EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(InstrumentFiles, AnotherUsersFileIsNotReplaced) {
  // A user who may not write a file must not replace it, even where the
  // directory would let a rename through.
  namespace fs = std::filesystem;
  if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to hand the file to another user";
  // The directory is opened to all, so that the other user could create and rename files in it.
  // The file's own permissions are then the one thing standing in the way.
  fs::permissions(dir / "", fs::perms::all);
  const std::string path = dir.File("theirs.fxp");
  WriteFile(path, Bytes(1000, 0xAB));
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read);
  // The user is changed in a child process because a superuser who gives up the user ID this way
  // cannot take it back, and the parent still has to inspect the files.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The group is changed before the user, since the right to change it goes with the user ID. The
  // child reports 0 for a refused save, 1 for one that went through and 2 if it could not change
  // user. It leaves with _exit, so it runs no destructors or test reporting that belong to the
  // parent.
  if (child == 0) {
    // As "nobody": the file stays root's, writable by root alone.
    const bool dropped = setgid(65534) == 0 && setuid(65534) == 0;
    _exit(!dropped ? 2 : host.Plug()->SaveProgramAsFXP(path.c_str()) ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit code to read, so this is checked before the code is.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(path), Bytes(1000, 0xAB));
  EXPECT_FALSE(fs::exists(path + ".saving"));
}
#endif

// Files written by the Windows deliverable (the Windows setting: Volume 80 in
// "default" and "Bling!"), kept as fixtures: the Windows build and the Linux
// build with the Windows setting must write exactly these bytes, and the
// other setting must load them.
std::filesystem::path Fixture(const char* name) { return std::filesystem::path(QD_FIXTURE_DIR) / name; }

TEST_F(InstrumentFiles, FilesOfTheWindowsBuild) {
  const char* regenerate = std::getenv("QD_WRITE_FIXTURES");
  if (kWindowsSetting) {
    // Chosen before both saves: the bank records 5 as its current program and the program file
    // holds "Bling!".
    host.Dispatch(effSetProgram, 0, 5);
    const std::string bank = dir.File("bank.fxb"), prog = dir.File("bling.fxp");
    ASSERT_TRUE(host.Plug()->SaveBankAsFXB(bank.c_str()));
    ASSERT_TRUE(host.Plug()->SaveProgramAsFXP(prog.c_str()));
    // With the variable set, the fixtures are rewritten before the comparison, so such a run
    // compares the files with what it has just stored. The variable has no effect under the other
    // setting.
    if (regenerate) {
      WriteFile(Fixture("factory_bank_windows.fxb"), ReadFile(bank));
      WriteFile(Fixture("bling_program_windows.fxp"), ReadFile(prog));
    }
    EXPECT_EQ(ReadFile(bank), ReadFile(Fixture("factory_bank_windows.fxb")));
    EXPECT_EQ(ReadFile(prog), ReadFile(Fixture("bling_program_windows.fxp")));
    return;
  }
  // The macOS setting starts with Volume 50 in "default" and "Bling!".
  EXPECT_FLOAT_EQ(host.Effect()->getParameter(host.Effect(), 0), 0.5f);
  ASSERT_TRUE(host.Plug()->LoadBankFromFXB(Fixture("factory_bank_windows.fxb").string().c_str()));
  // The two presets whose Volume depends on the setting; 0.8 can only have come from the loaded
  // bank.
  for (int p : {0, 5}) {
    host.Dispatch(effSetProgram, 0, p);
    EXPECT_FLOAT_EQ(host.Effect()->getParameter(host.Effect(), 0), 0.8f) << p;
  }
  host.Dispatch(effSetProgram, 0, 0);
  ASSERT_TRUE(host.Plug()->LoadProgramFromFXP(Fixture("bling_program_windows.fxp").string().c_str()));
  char display[64] = {};
  host.Dispatch(effGetParamDisplay, 0, 0, display);
  EXPECT_STREQ(display, "80");
  // The loaded bank has already put Volume at 80 in "default", so the Tremolo Rate is read as well
  // to check a program value other than Volume.
  host.Dispatch(effGetParamDisplay, 6, 0, display);
  EXPECT_STREQ(display, "4.46");
}

}  // namespace
