/*
 * Checks how a parameter turns numbers into values and values into text. A parameter is first
 * given its kind, range, step and shape by an Init call, then moved in its own units with Set or
 * in 0..1 with SetNormalized; both paths clamp to the range. The display tests read the result
 * back as the host would see it, as a number or as a text attached to that value. Tables cover the
 * edges: NaN, infinities, huge ranges and strings longer than their fields.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "IParam.h"

namespace {
// Needs a fresh parameter, since SetDisplayText appends and does not replace. Four choices make
// the range 0..3.
void InitShapes(IParam& p) {
  p.InitEnum("LFO Shape", 0, 4);
  p.SetDisplayText(0, "Sine");
  p.SetDisplayText(1, "Ramp Down");
  p.SetDisplayText(2, "Ramp Up");
  p.SetDisplayText(3, "Square");
}

// GetDisplayForHost may write up to 32 bytes, so text must not be smaller.
std::string Display(const IParam& p, double v, bool normalized, bool withTexts = true) {
  char text[32];
  std::memset(text, 'x', sizeof(text));
  p.GetDisplayForHost(v, normalized, text, withTexts);
  return text;
}
}  // namespace

TEST(IParam, DefaultsBeforeInit) {
  IParam p;
  EXPECT_EQ(p.Type(), kParamKindNone);
  EXPECT_EQ(p.Value(), 0.0);
  EXPECT_EQ(p.GetMin(), 0.0);
  EXPECT_EQ(p.GetMax(), 1.0);
  // Range, step and shape start nonzero, so converting to and from 0..1 has a usable width and
  // exponent even before Init.
  EXPECT_EQ(p.GetStep(), 1.0);
  EXPECT_EQ(p.GetShape(), 1.0);
  EXPECT_STREQ(p.GetNameForHost(), "");
}

TEST(IParam, InitRangesAndKinds) {
  IParam tempo, enumOne, clippedDouble, intParam, boolParam;
  tempo.InitDouble("Tempo", 120.0, 60.0, 240.0, 1.0, "bpm");
  EXPECT_EQ(tempo.Type(), kParamKindDouble);
  EXPECT_STREQ(tempo.GetLabelForHost(), "bpm");
  // A range narrower than one step is widened to min + step: one choice gives 0..1, 1.0 + 0.1
  // gives 1.1 below, and the integer range from 5 to 2 becomes 5 to 6.
  enumOne.InitEnum("One", 0, 1);
  EXPECT_EQ(enumOne.GetMax(), 1.0);
  clippedDouble.InitDouble("D", 0.0, 1.0, 1.05, 0.1);
  EXPECT_DOUBLE_EQ(clippedDouble.GetMax(), 1.1);
  intParam.InitInt("I", 3, 5, 2);
  EXPECT_EQ(intParam.GetMax(), 6.0);
  EXPECT_EQ(intParam.Value(), 3.0);  // the default is not clamped
  boolParam.InitBool("B", true);
  boolParam.InitBool("B", true);  // a second call appends the texts again
  // Two texts per call, one for each state.
  EXPECT_EQ(boolParam.GetNDisplayTexts(), 4);
  EXPECT_EQ(boolParam.Value(), 1.0);
  // A kind once set stays.
  intParam.InitDouble("I2", 0.0, 0.0, 1.0, 0.5);
  EXPECT_EQ(intParam.Type(), kParamKindInt);
}

TEST(IParam, DisplayPrecisionFollowsTheStep) {
  struct Case {
    double step;
    int precision;
  };
  // Precision is the number of decimals needed to write the step. 1/3 has no finite form and stops
  // at the cap of 6; a step of 0 gives 0.
  const Case cases[] = {{1.0, 0}, {0.1, 1}, {0.01, 2}, {0.5, 1}, {0.001, 3}, {1.0 / 3.0, 6}, {0.0, 0}};
  for (const Case& c : cases) {
    IParam p;
    p.InitDouble("x", 0.0, 0.0, 10.0, c.step);
    EXPECT_EQ(p.GetPrecision(), c.precision) << "step " << c.step;
  }
}

TEST(IParam, NormalizationWithShapeAndSnapping) {
  IParam tempo;
  tempo.InitDouble("Tempo", 120.0, 60.0, 240.0, 1.0, "bpm");
  // (120 - 60) / (240 - 60) = 1/3.
  EXPECT_DOUBLE_EQ(tempo.GetNormalized(), 1.0 / 3.0);
  EXPECT_EQ(Display(tempo, tempo.Value(), false), "120");
  tempo.SetNormalized(0.5);
  EXPECT_EQ(tempo.Value(), 150.0);

  IParam rate;
  rate.InitDouble("Rate", 1.0, 0.1, 10.0, 0.01, "", "", 3.0);
  rate.SetNormalized(0.5);
  // The shape is an exponent: 0.5 cubed is 0.125, so the value is 0.1 + 9.9 * 0.125 = 1.3375. It
  // is not rounded to the 0.01 step. The way back takes the cube root, hence the tolerance below.
  EXPECT_DOUBLE_EQ(rate.Value(), 0.1 + 9.9 * 0.125);
  EXPECT_NEAR(rate.GetNormalized(), 0.5, 1e-15);
  EXPECT_DOUBLE_EQ(rate.GetNonNormalized(0.5), 1.3375);

  IParam shapes;
  InitShapes(shapes);
  shapes.SetNormalized(0.5);  // 1.5 before snapping, 2 after
  EXPECT_EQ(shapes.Value(), 2.0);
  EXPECT_EQ(Display(shapes, shapes.Value(), false), "Ramp Up");
  EXPECT_STREQ(shapes.GetLabelForHost(), "");

  IParam steps;
  steps.InitInt("Voices", 4, 1, 16);
  // 0.33 gives 1 + 15 * 0.33 = 5.95, which must land on a whole voice.
  for (double n : {0.0, 0.1, 0.33, 0.77, 1.0}) {
    steps.SetNormalized(n);
    EXPECT_EQ(steps.Value(), std::floor(steps.Value())) << n;
  }
  IParam shaped;
  shaped.InitDouble("S", 0.0, 0.0, 1.0, 0.1, "", "", 2.0);
  // An exponent of 0 would send the whole range to one value and have no inverse, so the earlier
  // shape stays.
  shaped.SetShape(0.0);
  EXPECT_EQ(shaped.GetShape(), 2.0);
}

TEST(IParam, HostValuesAreClampedAndNaNIsRefused) {
  IParam tempo;
  tempo.InitDouble("Tempo", 120.0, 60.0, 240.0, 1.0);
  struct Case {
    double normalized;
    double expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Order matters here: the NaN row expects 60 because the row before it left the value there, not
  // because NaN maps to the minimum.
  const Case cases[] = {{-0.5, 60.0}, {1.5, 240.0}, {inf, 240.0}, {-inf, 60.0}, {nan, 60.0}};
  for (const Case& c : cases) {
    tempo.SetNormalized(c.normalized);
    EXPECT_EQ(tempo.Value(), c.expected) << c.normalized;
  }
  // A value away from both ends, so a refused NaN can be told from one clamped to a limit.
  tempo.Set(100.0);
  tempo.SetNormalized(nan);
  EXPECT_EQ(tempo.Value(), 100.0);  // a NaN changes nothing
  tempo.Set(nan);
  EXPECT_EQ(tempo.Value(), 100.0);
  tempo.Set(1e9);
  EXPECT_EQ(tempo.Value(), 240.0);
  tempo.Set(-1e9);
  EXPECT_EQ(tempo.Value(), 60.0);
}

TEST(IParam, DisplaysTable) {
  IParam shapes, tuning, fine, huge;
  InitShapes(shapes);
  tuning.InitDouble("Tuning", 440.0, 400.0, 480.0, 0.1);
  fine.InitDouble("Fine", 1.0, 0.0, 2.0, 0.01);
  huge.InitDouble("Huge", 0.0, -1e300, 1e300, 1.0);
  struct Case {
    const IParam* p;
    double v;
    bool normalized, withTexts;
    const char* expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Own units are cut, not rounded, to find a text: 2.7 shows entry 2. Normalized input is scaled
  // first, so 1.0 becomes 3, "Square", and 0.5 on Tuning gives 400 + 80 * 0.5 = 440.0. Without
  // texts the same value prints as a number.
  const Case cases[] = {
      {&shapes, 2.7, false, true, "Ramp Up"},
      {&shapes, 2.7, false, false, "2"},
      {&shapes, 1.0, true, true, "Square"},
      {&shapes, 7.0, true, true, "Square"},   // normalized input clamped into 0..1
      {&shapes, -3.0, true, true, "Sine"},
      {&shapes, nan, true, true, "Sine"},
      {&tuning, 440.0, false, true, "440.0"},
      {&tuning, 0.5, true, true, "440.0"},
      {&tuning, 9000.0, false, true, "480.0"},  // own units clamped into the range
      {&fine, 1.0, false, true, "1.00"},
      {&huge, 1e300, false, true, "2147483647"},  // never an out-of-range conversion
  };
  for (const Case& c : cases) EXPECT_EQ(Display(*c.p, c.v, c.normalized, c.withTexts), c.expected) << c.v;
}

TEST(IParam, DisplayFitsIntoItsRoom) {
  IParam wide;
  // 1e30 has 31 digits, and this step adds a point and six decimals, 38 characters in total, so
  // the text has to be cut.
  wide.InitDouble("Wide", 1e30, 0.0, 1e30, 0.000001);
  char text[48];
  std::memset(text, 'x', sizeof(text));
  wide.GetDisplayForHost(text);
  EXPECT_EQ(std::strlen(text), 31u);
  EXPECT_EQ(text[32], 'x');  // nothing past the 32 bytes of room
}

TEST(IParam, TextsAreBoundedAndMappedExactly) {
  IParam p;
  const char* longText = "a name that is much longer than thirty-one characters";
  p.InitEnum(longText, 0, 3, longText, longText);
  p.SetDisplayText(0, longText);
  p.SetDisplayText(1, "Ramp Up");
  // Value 1 now has two texts. Lookups by value stop at the first; the second can still be reached
  // by its position in the list.
  p.SetDisplayText(1, "Second");  // never reached by lookups
  EXPECT_EQ(std::strlen(p.GetNameForHost()), 31u);
  EXPECT_EQ(std::strlen(p.GetLabelForHost()), 0u);  // value 0 has a text
  EXPECT_EQ(std::strlen(p.GetParamGroupForHost()), 31u);
  EXPECT_EQ(std::strlen(p.GetDisplayText(0)), 31u);
  // The marker shows that a failed lookup leaves the output alone. Matching is case-sensitive, so
  // "ramp up" fails.
  int v = -7;
  EXPECT_TRUE(p.MapDisplayText("Ramp Up", &v));
  EXPECT_EQ(v, 1);
  v = -7;
  EXPECT_FALSE(p.MapDisplayText("ramp up", &v));
  EXPECT_EQ(v, -7);
  EXPECT_STREQ(p.GetDisplayText(1), "Ramp Up");
  EXPECT_STREQ(p.GetDisplayText(2), "");
  int at = 0;
  EXPECT_STREQ(p.GetDisplayTextAtIdx(2, &at), "Second");
  EXPECT_EQ(at, 1);
  // With three choices, 1.0 is value 2. A value with a text hides the label, which would otherwise
  // trail behind the text as a unit.
  p.SetNormalized(1.0);  // value 2 has no text: the label shows
  EXPECT_EQ(std::strlen(p.GetLabelForHost()), 31u);
}

TEST(IParam, DecibelsToAmplitude) {
  IParam db;
  db.InitDouble("Level", -6.0, -60.0, 0.0, 0.1);
  // Works on the parameter's current value: 10^(-6/20) is about 0.501.
  EXPECT_NEAR(db.DBToAmp(), std::pow(10.0, -6.0 / 20.0), 1e-12);
}
