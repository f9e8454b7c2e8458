// Program and bank files of a plug-in that keeps no state chunk: the
// parameter forms, with one normalized float per parameter.
#include <gtest/gtest.h>

#include <cmath>

#include "FileTestSupport.h"
#include "IPluginVST.h"

using namespace filetest;

namespace {

VstIntPtr QuietHost(AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) { return 0; }

// Its three parameters reach the 0..1 range in three ways, linear, stepped and curved, so a file
// that held plain values instead of normalized ones would fail the layout test.
class ParamsOnlyPlug : public IPluginVST {
 public:
  ParamsOnlyPlug()
      : IPluginVST(IPluginInstanceInfo{&QuietHost}, 3, "0-1 0-2", 2, "Params Only", "", "QD Tests", 0x10000,
                   VstFourCC('Q', 'd', 'P', 'o'), VstFourCC('Q', 'd', 'T', 's'), 0, false, false, false) {
    GetParam(0)->InitDouble("Level", 50.0, 0.0, 100.0, 1.0, "%");
    GetParam(1)->InitEnum("Mode", 1, 4);
    // The last argument curves the range: the normalized value is the cube root of (value - 0.1) /
    // 9.9, so the default 1.0 maps to about 0.45.
    GetParam(2)->InitDouble("Rate", 1.0, 0.1, 10.0, 0.01, "Hz", "", 3.0);
    // The number after the name counts the index and value pairs that follow and must match them.
    // Parameters left out take their defaults: "First" has Mode at 1, "Second" has Rate at 1.0.
    MakePresetFromNamedParams("First", 1, 0, 25.0);
    MakePresetFromNamedParams("Second", 2, 0, 75.0, 1, 3);
  }
  std::vector<double> Values() const {
    return {GetParam(0)->Value(), GetParam(1)->Value(), GetParam(2)->Value()};
  }
};

// BE yields the stored bits as an integer; memcpy reinterprets them as a float, where a cast would
// convert the number.
float FloatAt(const Bytes& b, size_t at) {
  const int32_t i = BE(b, at);
  float f;
  std::memcpy(&f, &i, 4);
  return f;
}

TEST(ParameterFormFiles, ProgramAndBankLayouts) {
  ParamsOnlyPlug plug;
  TempDir dir("param-forms");
  ASSERT_TRUE(plug.RestorePreset(1));
  const std::string prog = dir.File("p.fxp"), bank = dir.File("b.fxb");
  ASSERT_TRUE(plug.SaveProgramAsFXP(prog.c_str()));
  ASSERT_TRUE(plug.SaveBankAsFXB(bank.c_str()));
  const double rateNorm = std::pow(0.9 / 9.9, 1.0 / 3.0);

  const Bytes p = ReadFile(prog);
  // A 56-byte header and three 4-byte floats. The size field at offset 4 leaves out itself and the
  // four bytes before it: 68 - 8 = 60.
  ASSERT_EQ(p.size(), 56u + 12u);
  EXPECT_EQ(Text(p, 0, 4), "CcnK");
  EXPECT_EQ(BE(p, 4), 60);
  EXPECT_EQ(Text(p, 8, 4), "FxCk");
  EXPECT_EQ(BE(p, 12), 1);
  EXPECT_EQ(BE(p, 16), VstFourCC('Q', 'd', 'P', 'o'));
  // The version 0x10000 goes into the file in decimal form, 10000, not as 65536.
  EXPECT_EQ(BE(p, 20), 10000);
  EXPECT_EQ(BE(p, 24), 3);
  EXPECT_EQ(Text(p, 28, 7), std::string("Second\0", 7));
  EXPECT_FLOAT_EQ(FloatAt(p, 56), 0.75f);
  EXPECT_FLOAT_EQ(FloatAt(p, 60), 1.0f);
  EXPECT_FLOAT_EQ(FloatAt(p, 64), static_cast<float>(rateNorm));

  const Bytes b = ReadFile(bank);
  // A 156-byte bank header, then one complete 68-byte program per preset, so the second begins at
  // 156 + 68 = 224.
  ASSERT_EQ(b.size(), 156u + 2u * 68u);
  EXPECT_EQ(Text(b, 8, 4), "FxBk");
  EXPECT_EQ(BE(b, 12), 2);
  EXPECT_EQ(BE(b, 24), 2);
  EXPECT_EQ(BE(b, 28), 1);
  // Each program from its preset's stored values.
  EXPECT_EQ(Text(b, 156 + 8, 4), "FxCk");
  EXPECT_EQ(BE(b, 156 + 4), 60);
  EXPECT_EQ(Text(b, 156 + 28, 6), std::string("First\0", 6));
  EXPECT_FLOAT_EQ(FloatAt(b, 156 + 56), 0.25f);
  EXPECT_FLOAT_EQ(FloatAt(b, 156 + 60), 1.0f / 3.0f);
  EXPECT_EQ(Bytes(b.begin() + 156 + 68, b.end()), p);  // the second program is the program file
}

TEST(ParameterFormFiles, RoundTripsAndTheChunkFormRefused) {
  ParamsOnlyPlug plug;
  TempDir dir("param-forms");
  ASSERT_TRUE(plug.RestorePreset(1));
  const std::vector<double> second = plug.Values();
  const std::string prog = dir.File("p.fxp"), bank = dir.File("b.fxb");
  ASSERT_TRUE(plug.SaveProgramAsFXP(prog.c_str()));
  ASSERT_TRUE(plug.SaveBankAsFXB(bank.c_str()));

  ParamsOnlyPlug other;  // starts at "First"
  ASSERT_TRUE(other.LoadProgramFromFXP(prog.c_str()));
  // Level and Mode come back exactly because their normalized values, 0.75 and 1.0, are exact as
  // floats.
  EXPECT_EQ(other.Values()[0], second[0]);
  EXPECT_EQ(other.Values()[1], second[1]);
  EXPECT_NEAR(other.Values()[2], second[2], 1e-5);  // through a float

  ParamsOnlyPlug third;
  ASSERT_TRUE(third.LoadBankFromFXB(bank.c_str()));
  EXPECT_EQ(third.GetCurrentPresetIdx(), 1);
  EXPECT_EQ(third.Values()[0], 75.0);
  ASSERT_TRUE(third.RestorePreset(0));
  EXPECT_EQ(third.Values()[0], 25.0);

  // A chunk-form program means nothing to a plug-in without chunks.
  Bytes chunkForm = ReadFile(prog);
  // Only the four bytes at offset 8 change, so the refusal can come from nothing but the form they
  // announce.
  std::memcpy(chunkForm.data() + 8, "FPCh", 4);
  WriteFile(dir / "c.fxp", chunkForm);
  EXPECT_FALSE(third.LoadProgramFromFXP(dir.File("c.fxp").c_str()));
  Bytes bankChunkForm = ReadFile(bank);
  std::memcpy(bankChunkForm.data() + 8, "FBCh", 4);
  WriteFile(dir / "c.fxb", bankChunkForm);
  EXPECT_FALSE(third.LoadBankFromFXB(dir.File("c.fxb").c_str()));
}

}  // namespace
