/*
 * Checks the byte formats that carry plug-in state, from single values up to a whole bank of
 * presets. Typed values are appended to a ByteChunk and read back by position, where each read
 * returns the next position or -1. On top of that, a state is an optional header and six doubles,
 * and a bank is a run of records with name, flag and values. Reading a bank fills the preset slots
 * and then applies the current preset to the parameters. CorePlug starts with all four slots
 * defined; tests that need slot 3 free construct TestSynth directly.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "ByteChunk.h"
#include "CorePlugFixture.h"

namespace {
// The six parameter values of a fresh CorePlug in index order, which are also those of the "Init"
// preset; as doubles they take 48 bytes.
const std::vector<double> kDefaults = {50.0, 1.0, 0.0, 0.0, 4.0, 120.0};

// An empty vector may have a null data pointer, which must not be handed to memcpy.
ByteChunk ChunkOf(const std::vector<uint8_t>& bytes) {
  ByteChunk c;
  c.Resize(static_cast<int>(bytes.size()));
  if (!bytes.empty()) std::memcpy(c.GetBytes(), bytes.data(), bytes.size());
  return c;
}

// Writes the length prefix and the characters independently, so that they can disagree; PutStr
// would write a matching pair.
void PutName(ByteChunk& c, int32_t len, const char* chars, int nChars) {
  c.Put(&len);
  const int pos = c.Size();
  c.Resize(pos + nChars);
  std::memcpy(c.GetBytes() + pos, chars, static_cast<size_t>(nChars));
}
}  // namespace

// Writes return the new size: 4, then 4 + 8 = 12, then 12 + 4 + 3 = 19 for a length prefix and
// three characters without a terminator, then 20. Reads return the same positions, so each result
// is the start of the next read.
TEST(ByteChunk, TypedReadsAndWrites) {
  ByteChunk c;
  const int32_t i = -7;
  const double d = 2.5;
  EXPECT_EQ(c.Put(&i), 4);
  EXPECT_EQ(c.Put(&d), 12);
  EXPECT_EQ(c.PutStr("abc"), 19);
  EXPECT_EQ(c.PutBool(true), 20);
  int32_t ri = 0;
  double rd = 0;
  KitString s;
  bool b = false;
  EXPECT_EQ(c.Get(&ri, 0), 4);
  EXPECT_EQ(c.Get(&rd, 4), 12);
  EXPECT_EQ(c.GetStr(&s, 12), 19);
  EXPECT_EQ(c.GetBool(&b, 19), 20);
  EXPECT_EQ(ri, -7);
  EXPECT_EQ(rd, 2.5);
  EXPECT_STREQ(s.Get(), "abc");
  EXPECT_TRUE(b);
  // Reads that do not fit fail and leave the output untouched.
  rd = 9.0;
  // Eight bytes from 13 would end at 21, one past the 20 stored.
  EXPECT_EQ(c.Get(&rd, 13), -1);
  EXPECT_EQ(c.Get(&rd, -1), -1);
  EXPECT_EQ(rd, 9.0);
  EXPECT_EQ(c.GetBool(&b, 20), -1);
  // Resize returns the size before the change.
  EXPECT_EQ(c.Resize(4), 20);
  EXPECT_EQ(c.Size(), 4);
}

TEST(ByteChunk, CorruptStringLengthsFailWithoutMovingBack) {
  struct Case {
    int32_t length;
    int nChars;
  };
  // The characters start at position 4, with 8 of them present. A length of -4 would lead back to
  // position 0 and repeat the read, 9 is one too many, and 2147483647 would overflow if added to
  // the position. The most negative value is written as a subtraction because its digits alone do
  // not fit an int.
  const Case cases[] = {{-4, 8}, {-2147483647 - 1, 8}, {9, 8}, {2147483647, 8}};
  for (const Case& c : cases) {
    ByteChunk chunk;
    PutName(chunk, c.length, "abcdefgh", c.nChars);
    KitString s("kept");
    EXPECT_EQ(chunk.GetStr(&s, 0), -1) << c.length;
    EXPECT_STREQ(s.Get(), "kept");
  }
  ByteChunk empty;
  PutName(empty, 0, "", 0);
  KitString s("kept");
  EXPECT_EQ(empty.GetStr(&s, 0), 4);
  EXPECT_STREQ(s.Get(), "kept");  // a zero length sets nothing
}

// Four bytes of magic, four of version and 48 of values make 56.
TEST(StateChunk, ByteExactLayout) {
  CorePlug p;
  std::vector<uint8_t> expected = StateChunk(kStateChunkMagic, kStateChunkVersion, kDefaults);
  ASSERT_EQ(expected.size(), 56u);
  // The literal bytes pin the constants and their little-endian order, since expected is itself
  // built from those constants. memcmp is needed because the bytes include zeros.
  EXPECT_EQ(std::memcmp(expected.data(), "tffp\x00\x00\x01\x00", 8), 0);
  void* data = nullptr;
  ASSERT_EQ(p.Dispatch(effGetChunk, 0, 0, &data), 56);
  EXPECT_EQ(std::memcmp(data, expected.data(), 56), 0);
  void* again = nullptr;
  // Index 1 asks for the single program and index 0 for the bank; both get the same state.
  ASSERT_EQ(p.Dispatch(effGetChunk, 1, 0, &again), 56);
  EXPECT_EQ(std::memcmp(again, expected.data(), 56), 0);
}

// A whole header moves the position to 8. Data without the magic counts as version 0 and is read
// from where it started, and so is an empty chunk. A magic whose version is cut off sets the
// position to -1, so it cannot be mistaken for headerless data.
TEST(StateChunk, HeaderForms) {
  CorePlug p;
  struct Case {
    std::vector<uint8_t> bytes;
    int version;
    int position;
  };
  std::vector<uint8_t> magicOnly = StateChunk(kStateChunkMagic, 0, {}, true);
  // Leaves the four magic bytes and half of the version.
  magicOnly.resize(6);
  const Case cases[] = {
      {StateChunk(kStateChunkMagic, kStateChunkVersion, kDefaults), kStateChunkVersion, 8},
      {StateChunk(0, 0, kDefaults, false), 0, 0},
      {magicOnly, 0, -1},
      {{}, 0, 0},
  };
  for (const Case& c : cases) {
    ByteChunk chunk = ChunkOf(c.bytes);
    int pos = 0;
    EXPECT_EQ(p.plug->GetPluginVerFromChunk(&chunk, &pos), c.version);
    EXPECT_EQ(pos, c.position);
  }
}

// Values outside a parameter's range move to the nearest end: 1000 becomes 100, -5 becomes 0.1 and
// 99 becomes 16. NaN has no nearest end, so the fourth parameter stays at its default 0. All six
// still report a change, the NaN one included.
TEST(StateChunk, ValuesAreClampedAndNaNKeepsTheValue) {
  CorePlug p;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<uint8_t> bytes = StateChunk(kStateChunkMagic, kStateChunkVersion, {1000.0, -5.0, 2.0, nan, 99.0, 100.0});
  EXPECT_EQ(p.Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data()), 1);
  EXPECT_EQ(p.Values(), (std::vector<double>{100.0, 0.1, 2.0, 0.0, 16.0, 100.0}));
  EXPECT_EQ(p.plug->mParamChangeCount, 6);
}

TEST(StateChunk, ChunkTooShortChangesNothingAndFails) {
  CorePlug p;
  p.plug->GetParam(TestSynth::kGain)->Set(70.0);
  const std::vector<double> before = p.Values();
  // The cuts leave the header alone, end inside the second value (bytes 16 to 23), and drop just
  // the last byte. The last is the strict one: five readable values must not be applied before the
  // sixth fails.
  for (size_t cut : {8u, 20u, 55u}) {
    std::vector<uint8_t> bytes = StateChunk(kStateChunkMagic, kStateChunkVersion, {1, 2, 3, 1, 5, 61});
    bytes.resize(cut);
    EXPECT_EQ(p.Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data()), 0) << cut;
    EXPECT_EQ(p.Values(), before) << cut;
    ByteChunk chunk = ChunkOf(bytes);
    // The same holds when the values are read directly from behind the header, without the
    // dispatcher.
    EXPECT_EQ(p.plug->UnserializeParams(&chunk, 8), -1);
    EXPECT_EQ(p.Values(), before);
  }
}

TEST(StateChunk, NegativeSizeOrNullPointerIsRefused) {
  CorePlug p;
  p.plug->GetParam(TestSynth::kGain)->Set(70.0);
  std::vector<uint8_t> bytes = StateChunk(kStateChunkMagic, kStateChunkVersion, {1, 2, 3, 1, 5, 61});
  EXPECT_EQ(p.Dispatch(effSetChunk, 0, -8, bytes.data()), 0);
  EXPECT_EQ(p.Dispatch(effSetChunk, 0, 56, nullptr), 0);
  EXPECT_EQ(p.plug->GetParam(TestSynth::kGain)->Value(), 70.0);
  EXPECT_EQ(p.plug->mParamChangeCount, 0);
  // The chunk buffer was not touched either: the next chunk is whole.
  void* data = nullptr;
  EXPECT_EQ(p.Dispatch(effGetChunk, 0, 0, &data), 56);
}

// TestSynth defines the first three presets itself; "Empty" comes from the EnsureDefaultPreset
// call in CorePlug's constructor.
TEST(Presets, DefinedByTheMakersAndTheEntryPoint) {
  CorePlug p;
  ASSERT_EQ(p.plug->NPresets(), 4);
  const char* names[] = {"Init", "Loud", "Square", "Empty"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(p.plug->GetPresetName(i), names[i]);
    EXPECT_TRUE(p.plug->GetPreset(i)->mInitialized);
    // A slot holds just the six doubles, without the state header.
    EXPECT_EQ(p.plug->GetPreset(i)->mChunk.Size(), 48);
  }
  EXPECT_STREQ(p.plug->GetPresetName(4), "");
  EXPECT_STREQ(p.plug->GetPresetName(-1), "");
  ASSERT_TRUE(p.plug->RestorePreset(1));
  EXPECT_EQ(p.Values(), (std::vector<double>{100.0, 2.5, 3.0, 1.0, 8.0, 90.0}));
  ASSERT_TRUE(p.plug->RestorePreset("Square"));
  EXPECT_EQ(p.Values(), (std::vector<double>{25.0, 1.0, 3.0, 0.0, 4.0, 120.0}));
  EXPECT_EQ(p.plug->GetCurrentPresetIdx(), 2);
  // A failed restore, by index or by name, leaves the current preset index at 2.
  EXPECT_FALSE(p.plug->RestorePreset(-1));
  EXPECT_FALSE(p.plug->RestorePreset(4));
  EXPECT_FALSE(p.plug->RestorePreset("missing"));
  EXPECT_FALSE(p.plug->RestorePreset(""));
  EXPECT_EQ(p.plug->GetCurrentPresetIdx(), 2);
}

TEST(Presets, ExactMarkerStandsForTheCurrentValue) {
  TestSynth plug(IPluginInstanceInfo{&TestHost::Callback});  // slot 3 is still free
  plug.GetParam(TestSynth::kGain)->Set(33.0);
  // The marker takes gain from its current 33.0. Parameters that are not named keep their current
  // values too, which here are the defaults 0, 0 and 120.
  plug.MakePresetFromNamedParams("Marked", 3, TestSynth::kGain, kUninitializedParamValue, TestSynth::kRate, 5.0,
                                 TestSynth::kVoices, 9);
  const IPreset* preset = plug.GetPreset(3);
  ASSERT_TRUE(preset->mInitialized);
  ASSERT_EQ(preset->mChunk.Size(), 48);
  double values[6];
  // Copied out because the chunk's bytes need not be aligned for double.
  std::memcpy(values, preset->mChunk.GetBytes(), sizeof(values));
  EXPECT_EQ(std::vector<double>(values, values + 6), (std::vector<double>{33.0, 5.0, 0.0, 0.0, 9.0, 120.0}));
  // Every slot is defined now: a further preset changes nothing.
  plug.MakePreset("Extra", 1.0, 1.0, 1, 1, 1, 61.0);
  EXPECT_STREQ(plug.GetPresetName(3), "Marked");
}

TEST(Presets, PruneRemovesUndefinedSlots) {
  TestSynth plug(IPluginInstanceInfo{&TestHost::Callback});
  plug.PruneUninitializedPresets();
  ASSERT_EQ(plug.NPresets(), 3);
  EXPECT_STREQ(plug.GetPresetName(2), "Square");
}

// Restoring a free slot succeeds: it defines the slot, gives it a numbered name and makes it
// current.
TEST(Presets, UndefinedSlotBecomesAUserPreset) {
  TestSynth plug(IPluginInstanceInfo{&TestHost::Callback});  // no EnsureDefaultPreset: slot 3 is free
  ASSERT_FALSE(plug.GetPreset(3)->mInitialized);
  EXPECT_STREQ(plug.GetPresetName(3), "empty");
  ASSERT_TRUE(plug.RestorePreset(3));
  EXPECT_STREQ(plug.GetPresetName(3), "user preset 1");
  EXPECT_EQ(plug.GetCurrentPresetIdx(), 3);
}

// The size argument decides the length, not the text: "AAAA" carries three bytes but yields two
// when two are asked for, and "/w==" asked for three is filled up with zeros.
TEST(Presets, BlobDecoding) {
  struct Case {
    const char* text;
    int size;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {{"AAAA", 2, {0, 0}}, {"/w", 1, {0xFF}}, {"/w==", 3, {0xFF, 0, 0}}, {"AQID", 3, {1, 2, 3}}};
  for (const Case& c : cases) {
    TestSynth plug(IPluginInstanceInfo{&TestHost::Callback});
    plug.MakePresetFromBlob("blob", c.text, c.size);
    const IPreset* preset = plug.GetPreset(3);
    ASSERT_TRUE(preset->mInitialized);
    ASSERT_EQ(preset->mChunk.Size(), c.size);
    EXPECT_EQ(std::vector<uint8_t>(preset->mChunk.GetBytes(), preset->mChunk.GetBytes() + c.size), c.bytes) << c.text;
  }
}

TEST(BankChunk, RoundTripAndLayout) {
  CorePlug p;
  ByteChunk bank;
  ASSERT_TRUE(p.plug->SerializePresets(&bank));
  // Each record: 4-byte length, the name, the flag byte, 48 bytes of values.
  EXPECT_EQ(bank.Size(), (4 + 4 + 1 + 48) + (4 + 4 + 1 + 48) + (4 + 6 + 1 + 48) + (4 + 5 + 1 + 48));
  int32_t len = 0;
  bank.Get(&len, 0);
  EXPECT_EQ(len, 4);
  EXPECT_EQ(std::memcmp(bank.GetBytes() + 4, "Init\x01", 5), 0);

  CorePlug q;
  // Moves gain off its default, so the final comparison shows that the bank was really applied.
  q.plug->GetParam(0)->Set(10.0);
  EXPECT_EQ(q.plug->UnserializePresets(&bank, 0), bank.Size());
  for (int i = 0; i < 4; ++i) EXPECT_STREQ(q.plug->GetPresetName(i), p.plug->GetPresetName(i));
  EXPECT_EQ(q.Values(), kDefaults);  // the current preset, "Init", applied last
}

TEST(BankChunk, CorruptRecordsFailWithoutTouchingTheSlot) {
  struct Case {
    const char* what;
    // Stored as the length prefix whatever nameChars says, so the two can contradict each other.
    int32_t nameLength;
    int nameChars;
    bool addFlag;
    int valueBytes;
  };
  const Case cases[] = {
      {"negative name length", -9, 4, true, 48},
      {"most negative name length", -2147483647 - 1, 4, true, 48},
      {"oversized name length", 2147483647, 4, true, 48},
      {"name runs past the end", 40, 4, false, 0},
      {"flag missing", 4, 4, false, 0},
      {"values cut short", 4, 4, true, 20},
  };
  // Records are taken one at a time: the whole one before the corrupt one stays applied, the
  // corrupt one changes nothing in its slot, and the slots after it are not reached.
  for (const Case& c : cases) {
    CorePlug p;
    ByteChunk bank;
    // Record 0 is whole and renames slot 0; record 1 is corrupt.
    bank.PutStr("Whole");
    bank.PutBool(true);
    for (double v : {60.0, 1.0, 1.0, 0.0, 2.0, 100.0}) bank.Put(&v);
    PutName(bank, c.nameLength, "Bad!", c.nameChars);
    if (c.addFlag) bank.PutBool(true);
    for (int i = 0; i < c.valueBytes / 8; ++i) {
      const double v = 1.0;
      bank.Put(&v);
    }
    // Adds the part of a value: 20 bytes are two doubles and half of a third.
    if (c.valueBytes % 8) bank.Resize(bank.Size() + c.valueBytes % 8);
    const std::vector<uint8_t> slotBefore(p.plug->GetPreset(1)->mChunk.GetBytes(),
                                          p.plug->GetPreset(1)->mChunk.GetBytes() + 48);
    EXPECT_EQ(p.plug->UnserializePresets(&bank, 0), -1) << c.what;
    EXPECT_STREQ(p.plug->GetPresetName(0), "Whole") << c.what;
    EXPECT_STREQ(p.plug->GetPresetName(1), "Loud") << c.what;
    EXPECT_TRUE(p.plug->GetPreset(1)->mInitialized) << c.what;
    EXPECT_EQ(std::memcmp(p.plug->GetPreset(1)->mChunk.GetBytes(), slotBefore.data(), 48), 0) << c.what;
    EXPECT_STREQ(p.plug->GetPresetName(2), "Square") << c.what;
    // The current preset (slot 0, as read from the bank) is applied at the end.
    EXPECT_EQ(p.Values(), (std::vector<double>{60.0, 1.0, 1.0, 0.0, 2.0, 100.0})) << c.what;
  }
}

TEST(BankChunk, EmptyNameAndUndefinedSlot) {
  CorePlug p;
  const std::vector<uint8_t> oldChunk(p.plug->GetPreset(1)->mChunk.GetBytes(),
                                      p.plug->GetPreset(1)->mChunk.GetBytes() + 48);
  ByteChunk bank;
  // Reading a zero-length string sets nothing, yet slot 0 must end up with an empty name instead
  // of keeping "Init".
  bank.PutStr("");
  bank.PutBool(true);
  for (double v : kDefaults) bank.Put(&v);
  bank.PutStr("Off");
  // A record with a false flag ends here, with no values after it. The slot takes the name and
  // becomes undefined, but its chunk stays.
  bank.PutBool(false);
  EXPECT_EQ(p.plug->UnserializePresets(&bank, 0), -1);  // the bank holds two of four records
  EXPECT_STREQ(p.plug->GetPresetName(0), "");
  EXPECT_FALSE(p.plug->GetPreset(1)->mInitialized);
  EXPECT_STREQ(p.plug->GetPresetName(1), "Off");
  EXPECT_EQ(std::memcmp(p.plug->GetPreset(1)->mChunk.GetBytes(), oldChunk.data(), 48), 0);
}

// Of the 400 characters 255 remain. The result of the read is not checked, because one record of
// four cannot make a complete bank.
TEST(BankChunk, LongNamesAreCutToTheField) {
  CorePlug p;
  const std::string longName(400, 'n');
  ByteChunk bank;
  bank.PutStr(longName.c_str());
  bank.PutBool(true);
  for (double v : kDefaults) bank.Put(&v);
  p.plug->UnserializePresets(&bank, 0);
  EXPECT_EQ(std::string(p.plug->GetPresetName(0)), std::string(255, 'n'));
}

// A bank can leave a slot undefined with its old chunk in place; whatever
// defines the slot again must start it from an empty chunk, or its state is
// the old bytes followed by the new ones.
TEST(Presets, DefiningASlotReplacesItsOldChunk) {
  ByteChunk given;
  for (double v : {1.0, 2.0}) given.Put(&v);
  // Differs from the "Loud" values in slot 1, so leftover bytes cannot pass for the current state.
  const std::vector<double> current = {70.0, 3.0, 2.0, 1.0, 6.0, 150.0};
  struct Case {
    const char* what;
    void (*define)(TestSynth& plug, ByteChunk* given);
    std::vector<uint8_t> expected;  // empty: the current state
  };
  const Case cases[] = {
      {"MakeDefaultPreset", [](TestSynth& plug, ByteChunk*) { plug.MakeDefaultPreset("Again", 1); }, {}},
      {"EnsureDefaultPreset", [](TestSynth& plug, ByteChunk*) { plug.EnsureDefaultPreset(); }, {}},
      {"MakePreset", [](TestSynth& plug, ByteChunk*) { plug.MakePreset("Again", 70.0, 3.0, 2, 1, 6, 150.0); }, {}},
      {"MakePresetFromNamedParams",
       [](TestSynth& plug, ByteChunk*) { plug.MakePresetFromNamedParams("Again", 0); }, {}},
      {"MakePresetFromChunk", [](TestSynth& plug, ByteChunk* c) { plug.MakePresetFromChunk("Again", c); },
       std::vector<uint8_t>(given.GetBytes(), given.GetBytes() + given.Size())},
      {"MakePresetFromBlob", [](TestSynth& plug, ByteChunk*) { plug.MakePresetFromBlob("Again", "AQID", 3); },
       {1, 2, 3}},
      {"RestorePreset", [](TestSynth& plug, ByteChunk*) { plug.RestorePreset(1); }, {}},
  };
  for (const Case& c : cases) {
    CorePlug p;
    ByteChunk bank;
    // Builds a complete bank by hand in which just slot 1 is undefined, making it the first free
    // slot for the makers that pick one themselves.
    for (int i = 0; i < p.plug->NPresets(); ++i) {
      bank.PutStr(p.plug->GetPresetName(i));
      bank.PutBool(i != 1);
      if (i != 1) bank.PutChunk(&p.plug->GetPreset(i)->mChunk);
    }
    ASSERT_EQ(p.plug->UnserializePresets(&bank, 0), bank.Size()) << c.what;
    ASSERT_FALSE(p.plug->GetPreset(1)->mInitialized) << c.what;
    ASSERT_EQ(p.plug->GetPreset(1)->mChunk.Size(), 48) << c.what;  // "Loud", kept
    // Must follow the bank read, which applies the current preset and would overwrite these
    // values.
    for (int i = 0; i < p.plug->NParams(); ++i) p.plug->GetParam(i)->Set(current[static_cast<size_t>(i)]);

    c.define(*p.plug, &given);
    const IPreset* slot = p.plug->GetPreset(1);
    EXPECT_TRUE(slot->mInitialized) << c.what;
    // Appending to the old chunk instead would give 48 + 48 = 96 bytes for a full state, with the
    // old values first.
    const std::vector<uint8_t> expected =
        c.expected.empty() ? StateChunk(0, 0, current, false) : c.expected;
    EXPECT_EQ(std::vector<uint8_t>(slot->mChunk.GetBytes(), slot->mChunk.GetBytes() + slot->mChunk.Size()),
              expected)
        << c.what;
  }
}
