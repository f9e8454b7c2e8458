/*
 * Exercises the small text helpers around the plug-in core: matching host product names, stamping
 * times, encoding base64, dumping presets as source text and storing bus labels. Most checks run a
 * local table of inputs against exact expected strings, so a changed separator or digit count
 * fails them. The dump test goes through the file system: it writes text, reads it back with
 * ReadText, then feeds the base64 part into a second instance and compares the stored bytes. Tests
 * that need a live plug-in build a CorePlug of their own, so no plug-in state passes between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include "Base64.h"
#include "CorePlugFixture.h"
#include "Hosts.h"
#include "Log.h"

namespace {
// A file that cannot be opened gives an empty string, so a dump that failed to write shows up as a
// text mismatch.
std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
// The path is relative, so the dumps land in the working directory, which must be writable.
std::string TempPath(const char* name) { return std::string("qd_core_test_") + name; }
}  // namespace

TEST(Hosts, LookUpByFragment) {
  struct Case {
    const char* product;
    EHost host;
    const char* display;
  };
  // The order of words in the product string does not decide the winner: Cubase beats Nuendo in
  // both mixed rows. Matching works on bare fragments, so "Oliver" counts as Live because it
  // contains "live", while the space in "Pro Tools" defeats the match. Melodyne is recognised as a
  // host yet has no display name, hence "Unknown".
  const Case cases[] = {
      {"REAPER", kHostReaper, "Reaper"},
      {"Cakewalk SONAR", kHostSonar, "Sonar"},
      {"PreSonus Studio One", kHostStudioOne, "StudioOne"},
      {"Cubase with Nuendo parts", kHostCubase, "Cubase"},
      {"Nuendo Cubase", kHostCubase, "Cubase"},
      {"Pro Tools", kHostUnknown, "Unknown"},
      {"ProTools", kHostProTools, "ProTools"},
      {"Oliver's deliverer", kHostAbletonLive, "Live"},
      {"Forte", kHostForte, "Forte"},
      {"Melodyne", kHostMelodyneStudio, "Unknown"},
      {"", kHostUnknown, "Unknown"},
      {"vst3plugintesthost", kHostVST3TestHost, "VST3PluginTestHost"},
      {"Digital Performer", kHostDigitalPerformer, "DigitalPerformer"},
      {"\xC9LIVE", kHostAbletonLive, "Live"},  // characters above 127 are lowered safely
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LookUpHost(c.product), c.host) << c.product;
    // Exactly enough for the longest name in the table: "VST3PluginTestHost" has 18 characters
    // plus the terminator.
    char name[19];
    GetHostNameStr(LookUpHost(c.product), name);
    EXPECT_STREQ(name, c.display) << c.product;
  }
  char name[19];
  // Numbers without a display name must fall back to "Unknown", including -1, the value mHost
  // holds before a host is known.
  for (int v : {-1, 10, 11, 19, 31, 1000}) {
    GetHostNameStr(static_cast<EHost>(v), name);
    EXPECT_STREQ(name, "Unknown") << v;
  }
}

TEST(Hosts, OnlyTheFirst255CharactersAreRead) {
  std::string longName(255, 'x');
  EXPECT_EQ(LookUpHost((longName + "reaper").c_str()), kHostUnknown);
  // 249 + 6 = 255, so the final "r" is the last character read. In the line above, the fragment
  // starts just behind that limit.
  EXPECT_EQ(LookUpHost((std::string(249, 'x') + "reaper").c_str()), kHostReaper);
}

TEST(Log, TextHelpers) {
  for (char c : {'\t', '\n', '\r', ' '}) EXPECT_TRUE(IsWhitespace(c));
  for (char c : {'\v', '\f', 'a', '\0'}) EXPECT_FALSE(IsWhitespace(c));
  // Starts as "x" so that lowering an empty string is seen to write the terminator.
  char lowered[16] = "x";
  ToLower(lowered, "");
  EXPECT_STREQ(lowered, "");
  ToLower(lowered, "AbC-9");
  EXPECT_STREQ(lowered, "abc-9");
  EXPECT_STREQ(VSTOpcodeStr(effOpen), "");
  EXPECT_STREQ(AUSelectStr(1), "");
}

TEST(Log, CompileTimestamps) {
  struct Case {
    const char* date;
    const char* time;
    const char* expected;
  };
  // The day is taken with its padding: "Mar" plus the two characters " 5" gives "Mar 5", while
  // "15" joins up as "Mar15". Year and seconds are dropped.
  const Case cases[] = {{"Mar 15 2017", "14:05:32", "[Mar15 14:05]"}, {"Mar  5 2017", "14:05:32", "[Mar 5 14:05]"}};
  for (const Case& c : cases) {
    KitString s;
    CompileTimestamp(c.date, c.time, &s);
    EXPECT_STREQ(s.Get(), c.expected);
  }
  EXPECT_STREQ(AppendTimestamp("Mar 15 2017", "14:05:32", "QD"), "QD [Mar15 14:05]");
}

TEST(Log, CurrentTimeHasItsShape) {
  const std::string t = CurrentTime();
  // 8 + 1 + 5 + 1 + 5 = 20. This has to be an ASSERT because the checks below index up to position
  // 15.
  ASSERT_EQ(t.size(), 20u) << t;  // YYYYMMDD HH:MM +hhmm
  EXPECT_EQ(t[8], ' ');
  EXPECT_EQ(t[11], ':');
  EXPECT_EQ(t[14], ' ');
  EXPECT_TRUE(t[15] == '+' || t[15] == '-');
}

TEST(Log, TimerFiresOnceTheClockHasAdvanced) {
  Timer timer;
  const std::clock_t start = std::clock();
  // std::clock counts processor time, so the wait has to spin; a sleep might not move it at all.
  while (std::clock() == start) {
  }
  // Busy until the processor clock moved by a tick: Every(0) is then true.
  while (!timer.Every(0.0)) {
  }
  EXPECT_FALSE(timer.Every(3600.0));
}

TEST(Dumps, PresetSourceAndBlobsReadBack) {
  CorePlug p;
  p.plug->GetParam(TestSynth::kTempo)->Set(440.0 / 2.0);
  // The names are matched to parameters by position, so they must stand in index order.
  const char* names[] = {"kGain", "kRate", "kMode", "kBypass", "kVoices", "kTempo"};
  const std::string src = TempPath("src.txt");
  p.plug->DumpPresetSrcCode(src.c_str(), names);
  // The parameter's kind picks the format: doubles get six decimals, whole-number kinds none, and
  // booleans are written as words.
  EXPECT_EQ(ReadText(src),
            "  MakePresetFromNamedParams(\"name\", 6,\n    kGain, 50.000000,\n    kRate, 1.000000,\n"
            "    kMode, 0,\n    kBypass, false,\n    kVoices, 4,\n    kTempo, 220.000000);\n");

  const std::string blob = TempPath("blob.txt");
  p.plug->DumpPresetBlob(blob.c_str());
  const std::string line = ReadText(blob);
  // 48 bytes of chunk are 64 base64 characters.
  const size_t open = line.find("\", \"") + 4, close = line.find('"', open);
  const std::string text = line.substr(open, close - open);
  EXPECT_EQ(text.size(), 64u);
  EXPECT_EQ(line.substr(0, 26), "MakePresetFromBlob(\"name\",");
  EXPECT_EQ(line.substr(close), "\", 48);\n");
  // Reading into a second instance proves the text alone carries the state. The new preset is
  // expected in slot 3, the last of four.
  TestSynth fresh(IPluginInstanceInfo{&TestHost::Callback});
  fresh.MakePresetFromBlob("again", text.c_str(), 48);
  EXPECT_EQ(std::memcmp(fresh.GetPreset(3)->mChunk.GetBytes(), p.plug->GetPreset(0)->mChunk.GetBytes(), 48), 0);

  const std::string bank = TempPath("bank.txt");
  p.plug->DumpBankBlob(bank.c_str());
  const std::string bankText = ReadText(bank);
  EXPECT_NE(bankText.find("MakePresetFromBlob(\"Loud\", \""), std::string::npos);
  // One line per preset, with four presets in the bank.
  EXPECT_EQ(std::count(bankText.begin(), bankText.end(), '\n'), 4);
  std::remove(src.c_str());
  std::remove(blob.c_str());
  std::remove(bank.c_str());
  p.plug->DumpBankBlob("/no/such/folder/bank.txt");  // nothing happens
}

TEST(Base64, EncodingLengthsAndFill) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* text;
  };
  // For 0xFF the first six bits are 63, "/", and the remaining 11 padded to 110000 is 48, "w"; two
  // "=" fill the group. The empty row checks that a zero length yields an empty string.
  const Case cases[] = {{{}, ""}, {{0xFF}, "/w=="}, {{1, 2}, "AQI="}, {{1, 2, 3}, "AQID"}};
  for (const Case& c : cases) {
    KitString s;
    Base64Encode(c.bytes.data(), static_cast<int>(c.bytes.size()), &s);
    EXPECT_STREQ(s.Get(), c.text);
  }
  // 248 = 82 * 3 + 2, so 83 groups of four make 332 characters, the last one with a single "=".
  std::vector<uint8_t> big(248, 7);
  KitString s;
  Base64Encode(big.data(), 248, &s);
  EXPECT_EQ(s.GetLength(), 332);
  std::vector<uint8_t> back(248);
  EXPECT_EQ(Base64Decode(s.Get(), back.data(), 248), 248);
  EXPECT_EQ(back, big);
}

TEST(BusLabels, SetAndReplace) {
  CorePlug p;
  p.plug->SetInputBusLabel(0, "main");
  p.plug->SetInputBusLabel(1, "side");
  p.plug->SetInputBusLabel(0, "MAIN");
  p.plug->SetInputBusLabel(2, "never");
  EXPECT_EQ(p.plug->NInputBusLabels(), 2);
  EXPECT_STREQ(p.plug->GetInputBusLabel(0), "MAIN");
  EXPECT_STREQ(p.plug->GetInputBusLabel(1), "side");
  // Labels are read back by their place in the list: the one set for bus 5 is the first stored and
  // so answers to index 0.
  p.plug->SetOutputBusLabel(5, "far");
  p.plug->SetOutputBusLabel(-1, "never");
  EXPECT_EQ(p.plug->NOutputBusLabels(), 1);
  EXPECT_STREQ(p.plug->GetOutputBusLabel(0), "far");
  p.plug->SetOutputLabel(1, "Right");
  p.plug->SetOutputLabel(2, "none");
  VstPinProperties pin;
  std::memset(&pin, 0, sizeof(pin));
  EXPECT_EQ(p.Dispatch(effGetOutputProperties, 1, 0, &pin), 1);
  EXPECT_STREQ(pin.label, "Right");
}
