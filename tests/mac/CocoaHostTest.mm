// The test plug-in's editor opened in a Cocoa window by the test host, as a
// DAW on macOS opens it: drawing through the redraw timer, mouse, key and
// wheel events, text entry, popup menus and closing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "CocoaHost.h"
#include "MacTestLayout.h"
#include "Vst24.h"

using namespace MacTestLayout;

namespace {

constexpr NSUInteger kShift = 1u << 17, kControl = 1u << 18, kOption = 1u << 19, kCommand = 1u << 20;

class CocoaHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Load(QD_MAC_TEST_PLUGIN)) << host.Driver().Error();
    ASSERT_TRUE(host.OpenEditor());
    ASSERT_NE(host.EditorView(), nil);
    host.Pump(0.2);
  }

  int Round(double v) { return static_cast<int>(std::lround(v)); }
  int ProbeX() { return Round(host.Param(kProbeX, 1000.0)); }
  int ProbeY() { return Round(host.Param(kProbeY, 1000.0)); }
  int ProbeEvent() { return Round(host.Param(kProbeEvent, 4095.0)); }
  int ProbeValue() { return Round(host.Param(kProbeValue, 1000.0)); }
  void ClearProbe() {
    host.Driver().SetParameter(kProbeEvent, 0.0f);
    host.Driver().SetParameter(kProbeValue, 0.0f);
  }
  // Posts an event and runs the loop until the probe reports.
  bool Settle() {
    return host.PumpUntil([&] { return ProbeEvent() != 0; }, 2.0);
  }
  NSTextField* OpenField() { return host.OpenTextField(); }
  void Type(const std::string& text) { host.Type(text); }

  ScopedPool pool;
  CocoaHost host;
};

bool Near(const CocoaHost::Pixel& p, int r, int g, int b) {
  return std::abs(p.r - r) <= 1 && std::abs(p.g - g) <= 1 && std::abs(p.b - b) <= 1;
}

TEST_F(CocoaHostTest, EditorViewShowsTheBackBufferAndRedrawsOnTheTimer) {
  NSView* view = host.EditorView();
  EXPECT_EQ([view frame].size.width, kWidth);
  EXPECT_EQ([view frame].size.height, kHeight);

  struct Expect {
    int x, y, r, g, b;
  } cases[] = {
      {5, 5, 40, 40, 40},                                  // panel background
      {50, 250, 30, 60, 200},                              // probe
      {70, 40, 128, 128, 128},                             // Gain 50 % as grey
      {kSwatch[0] + 1, kSwatch[1] + 1, 255, 0, 0},         // bundle image, left half red
      {kSwatch[0] + 6, kSwatch[1] + 6, 0, 0, 255},         // right half blue
  };
  for (const Expect& e : cases) {
    const CocoaHost::Pixel p = host.ReadPixel(e.x, e.y);
    EXPECT_TRUE(Near(p, e.r, e.g, e.b)) << e.x << "," << e.y << " is " << p.r << " " << p.g << " " << p.b;
  }

  // A value from the host reaches the control; the timer marks it and the
  // system's drawing pass shows it.
  host.Driver().SetParameter(kGain, 1.0f);
  EXPECT_TRUE(host.PumpUntil([&] { return Near(host.ReadPixel(70, 40), 255, 255, 255); }));
}

TEST_F(CocoaHostTest, MouseEventsReachTheEditorAtOffsetPositionsWithTheirModifiers) {
  struct Case {
    NSEventType type;
    NSUInteger modifiers;
    int clicks;
    int kind, bits;
  } cases[] = {
      {NSLeftMouseDown, 0, 1, kEvDown, 1},
      {NSLeftMouseDragged, 0, 1, kEvDrag, 1},  // drags are reported when the point moves
      {NSLeftMouseUp, 0, 1, kEvUp, 1},
      {NSLeftMouseDown, kShift | kControl | kOption, 1, kEvDown, 1 | 4 | 8 | 16},
      {NSLeftMouseUp, 0, 1, kEvUp, 1},
      {NSLeftMouseDown, 0, 2, kEvDblClick, 1},
      {NSLeftMouseUp, 0, 2, kEvUp, 1},
      {NSRightMouseDown, kCommand, 2, kEvDown, 2},  // never a double click; Command ignored
      {NSRightMouseDragged, 0, 1, kEvDrag, 2},
      {NSRightMouseUp, kShift, 1, kEvUp, 2 | 4},
      {NSLeftMouseDown, kCommand, 1, kEvDown, 1 | 2},  // Command-click: left and right
      {NSLeftMouseUp, kCommand, 1, kEvUp, 1 | 2},
      {NSMouseMoved, 0, 1, kEvOver, 1},
  };
  for (const Case& c : cases) {
    ClearProbe();
    // The view point (100.7, 59.2) is editor (100 - 2, 300 - 59 - 3); each
    // event is a point further right, so every drag moves.
    const double dx = 10.0 * static_cast<double>(&c - cases);
    host.PostMouse(c.type, 100.7 + dx, 59.2, c.modifiers, c.clicks);
    ASSERT_TRUE(Settle()) << "event type " << c.type;
    EXPECT_EQ(ProbeX(), 98 + static_cast<int>(dx));
    EXPECT_EQ(ProbeY(), 238);
    EXPECT_EQ(ProbeEvent(), c.kind * 32 + c.bits) << "event type " << c.type;
  }
}

TEST_F(CocoaHostTest, KeysMapByKeyCodeOrCharacterAndTheRestTravelOn) {
  host.PostMouse(NSMouseMoved, 60.0, 50.0);  // keys arrive at the last mouse position
  host.Pump(0.1);
  struct Case {
    const char* chars;
    unsigned short keyCode;
    int code;    // -1: not the editor's
    bool onward;  // reaches the host's view
  } cases[] = {
      {"\xef\x9c\x82", 123, 3, false},  // arrows by key code, whatever the text
      {"q", 124, 4, false},
      {"q", 125, 2, false},
      {"q", 126, 1, false},
      {" ", 49, 0, false},
      {"0", 29, 5, false},
      {"9", 25, 14, false},
      {"A", 0, 15, false},
      {"w", 13, 37, false},
      {"x", 7, -1, true},   // the editor declines it
      {"%", 23, -1, true},  // neither digit nor letter
      {"", 0, -1, false},   // dropped
      {"ab", 0, -1, false},
  };
  for (const Case& c : cases) {
    ClearProbe();
    const int before = host.ContentView()->keysReachingHost;
    host.PostKey(c.chars, c.keyCode);
    host.Pump(0.1);
    if (c.code >= 0) {
      EXPECT_EQ(ProbeEvent(), kEvKey * 32) << c.chars;
      EXPECT_EQ(ProbeValue(), c.code) << c.chars;
      EXPECT_EQ(ProbeX(), 58);
      EXPECT_EQ(ProbeY(), 300 - 50 - 3);
    } else {
      EXPECT_EQ(ProbeEvent(), 0) << c.chars;
    }
    EXPECT_EQ(host.ContentView()->keysReachingHost - before, c.onward ? 1 : 0) << c.chars;
  }
}

TEST_F(CocoaHostTest, WheelDeltasAreTruncatedTowardZero) {
  struct Case {
    double delta;
    int notches;
  } cases[] = {{2.7, 2}, {-1.9, -1}, {0.6, 0}, {-3.0, -3}};
  for (const Case& c : cases) {
    ClearProbe();
    host.PostWheel(100.7, 59.2, c.delta);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ProbeEvent(), kEvWheel * 32 + 1);
    EXPECT_EQ(ProbeValue(), c.notches + 500) << c.delta;
  }
}

TEST_F(CocoaHostTest, TextEntryForANumberFiltersTypingAndAppliesAtTheEndOfEditing) {
  host.PostMouse(NSRightMouseDown, 70.5, kHeight - 40.5);
  host.PostMouse(NSRightMouseUp, 70.5, kHeight - 40.5);
  ASSERT_TRUE(host.PumpUntil([&] { return OpenField() != nil; }));
  NSTextField* field = OpenField();
  // The box of 40 x 16 around the value box's centre (70, 40), one point
  // larger, in view coordinates.
  EXPECT_EQ([field frame].origin.x, 50);
  EXPECT_EQ([field frame].origin.y, kHeight - 1 - 48);
  EXPECT_EQ([field frame].size.width, 41);
  EXPECT_EQ([field frame].size.height, 17);

  // A double takes digits, the point and signs only, at most 7 characters.
  NSFormatter* formatter = [[field cell] formatter];
  ASSERT_NE(formatter, nil);
  struct Case {
    NSString* text;
    bool accepted;
  } cases[] = {{@"75.5", true}, {@"-1e3", false}, {@"+12", true}, {@"1234567", true}, {@"12345678", false},
               {@"7,5", false}};
  for (const Case& c : cases) {
    NSString* edited = nil;
    NSString* error = nil;
    EXPECT_EQ([formatter isPartialStringValid:c.text newEditingString:&edited errorDescription:&error] == YES,
              c.accepted)
        << [c.text UTF8String];
  }

  [field setStringValue:@""];
  [[field currentEditor] setString:@""];
  Type("75.5");
  host.PostKey("\r", 36);
  ASSERT_TRUE(host.PumpUntil([&] { return OpenField() == nil; }));
  // Applied when editing ended, not on a later tick.
  EXPECT_NEAR(host.Param(kGain, 100.0), 75.5, 1e-3);
}

TEST_F(CocoaHostTest, TheWheelClosesAnOpenFieldWithoutApplyingIt) {
  host.PostMouse(NSRightMouseDown, 70.5, kHeight - 40.5);
  ASSERT_TRUE(host.PumpUntil([&] { return OpenField() != nil; }));
  [OpenField() setStringValue:@"10"];
  host.PostWheel(100.7, 59.2, 1.0);
  ASSERT_TRUE(host.PumpUntil([&] { return OpenField() == nil; }));
  EXPECT_NEAR(host.Param(kGain, 100.0), 50.0, 1e-3);
}

TEST_F(CocoaHostTest, FreeTextHasNoFormatterAndGoesToTheControl) {
  host.PostMouse(NSLeftMouseDown, 300.5, kHeight - 40.5);
  ASSERT_TRUE(host.PumpUntil([&] { return OpenField() != nil; }));
  NSTextField* field = OpenField();
  EXPECT_EQ([[field cell] formatter], nil);
  EXPECT_STREQ([[field stringValue] UTF8String], "note");
  [field setStringValue:@"any text, longer than 7"];
  host.PostKey("\r", 36);
  ASSERT_TRUE(host.PumpUntil([&] { return OpenField() == nil; }));
  EXPECT_EQ(Round(host.Param(kNoteLength, 1000.0)), 23);
}

TEST_F(CocoaHostTest, TheHostRemovingTheViewClosesTheEditorAndReopeningWorks) {
  NSView* first = host.EditorView();
  [first removeFromSuperview];
  host.Pump(0.1);
  EXPECT_EQ(host.EditorView(), nil);
  EXPECT_TRUE(host.CloseEditor());  // nothing left to remove

  ASSERT_TRUE(host.OpenEditor());
  ASSERT_TRUE(host.OpenEditor());  // a second open replaces the first view
  EXPECT_EQ([[host.ContentView() subviews] count], 1u);
  EXPECT_TRUE(Near(host.ReadPixel(50, 250), 30, 60, 200));
  EXPECT_TRUE(host.CloseEditor());
  host.Pump(0.1);
  EXPECT_EQ(host.EditorView(), nil);
}

TEST_F(CocoaHostTest, ADoubleResolutionScreenShowsTheSamePixels) {
  setenv("QD_GNUSTEP_DEVICE_SCALE", "2", 1);
  [host.EditorView() setNeedsDisplay:YES];
  host.Pump(0.2);
  EXPECT_TRUE(Near(host.ReadPixel(5, 5), 40, 40, 40));
  EXPECT_TRUE(Near(host.ReadPixel(kSwatch[0] + 3, kSwatch[1] + 7), 255, 0, 0));
  EXPECT_TRUE(Near(host.ReadPixel(kSwatch[0] + 4, kSwatch[1]), 0, 0, 255));
  EXPECT_TRUE(Near(host.ReadPixel(kWidth - 1, kHeight - 1), 30, 60, 200));
  unsetenv("QD_GNUSTEP_DEVICE_SCALE");
}

}  // namespace
