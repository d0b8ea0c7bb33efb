// Where the window stands on the screens a shop has: the last run's place kept where it
// still fits, and moved or shrunk onto the free area where it no longer does (a smaller
// screen, a second monitor unplugged, a task bar on top).

#include "session/window_placement.h"

#include <gtest/gtest.h>

namespace brimtal {
namespace {

// A frame of 4 px each side and a 30 px title bar; the least size of the window.
constexpr FrameMargins kFrame{4, 30, 8, 34};
constexpr int kLeastWidth = 640, kLeastHeight = 480;

struct Case {
  const char* what;
  WindowPlace window;     // its own area
  WindowPlace available;  // the screen's free area
  Placement expected;
};

class WindowPlacementTest : public ::testing::TestWithParam<Case> {};

TEST_P(WindowPlacementTest, KeepsTheWholeWindowOnTheScreen) {
  const Case& c = GetParam();
  const Placement got = KeptOnScreen(c.window, kFrame, c.available, kLeastWidth, kLeastHeight);
  EXPECT_EQ(got.width, c.expected.width) << c.what;
  EXPECT_EQ(got.height, c.expected.height) << c.what;
  EXPECT_EQ(got.frameLeft, c.expected.frameLeft) << c.what;
  EXPECT_EQ(got.frameTop, c.expected.frameTop) << c.what;
}

constexpr WindowPlace kFullHd{0, 0, 1920, 1040};  // a task bar of 40 px below

INSTANTIATE_TEST_SUITE_P(
    Screens, WindowPlacementTest,
    ::testing::Values(
        Case{"fits: stays as it was", {196, 147, 800, 600}, kFullHd, {800, 600, 192, 117}},
        Case{"off the right edge: moved left",
             {1500, 147, 800, 600},
             kFullHd,
             {800, 600, 1920 - 800 - 8, 117}},
        Case{"above the top: the title bar comes down onto the screen",
             {100, -200, 800, 600},
             kFullHd,
             {800, 600, 96, 0}},
        Case{"kept from a larger screen: shrunk to the free area, frame included",
             {50, 50, 1900, 1200},
             {0, 0, 1366, 728},
             {1366 - 8, 728 - 34, 0, 0}},
        Case{"the second monitor's place, now unplugged: back onto the one left",
             {2500, 300, 800, 600},
             kFullHd,
             {800, 600, 1920 - 808, 270}},
        Case{"a monitor left of the main one, at negative x: left where it is",
             {-1500, 100, 800, 600},
             {-1920, 0, 1920, 1080},
             {800, 600, -1504, 70}},
        Case{"a task bar on top: below it",
             {100, 10, 800, 600},
             {0, 40, 1920, 1040},
             {800, 600, 96, 40}},
        Case{"a screen smaller than the least size: the least size, its corner on the screen",
             {100, 100, 800, 600},
             {0, 0, 600, 400},
             {640, 480, 0, 0}}));

}  // namespace
}  // namespace brimtal
