#include "app/input_step.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <gtest/gtest.h>

#include "guide/info_text.h"
#include "render/panel_layout.h"

#include "view/player_view.h"
#include "settings/settings_store.h"
#include "view/view_geometry.h"
#include "state/viewer_state.h"
#include "shell/input_events.h"
#include "platform/win32.h"
#include "tests/support/temp_dir.h"
#include "tests/support/viewer_work.h"

namespace {

class InputStepTest : public ::testing::Test {
protected:
    void SetUp() override { ResetViewerState(); }
    void TearDown() override { ResetViewerState(); }

    // A key-down message, recorded by the window procedure's input half.
    static void Press(int key)
    {
        LRESULT result = 0;
        HandleInputMessage(NULL, WM_KEYDOWN, (WPARAM)key, 0, &result);
    }

    static void Release(int key)
    {
        LRESULT result = 0;
        HandleInputMessage(NULL, WM_KEYUP, (WPARAM)key, 0, &result);
    }

    // A press and its release, both before the next pass.
    static void Tap(int key)
    {
        Press(key);
        Release(key);
    }

    static void Passes(int count)
    {
        for (int i = 0; i < count; i++) {
            InputStep();
        }
    }
};

struct HeldDirection {
    const char* name;
    int key;
    float* (*field)();
    float sign;
};

float* PanX() { return &g_state.panX; }
float* PanY() { return &g_state.panY; }

void PrintTo(const HeldDirection& d, std::ostream* os)
{
    *os << d.name;
}

class HeldDirectionTest : public InputStepTest,
                          public ::testing::WithParamInterface<HeldDirection> {};

// Each direction compares before it steps: from 0, 150 steps stay just
// inside the limit and the 151st goes one full step beyond it.
TEST_P(HeldDirectionTest, StepsUntilJustBeyondTheLimit)
{
    const HeldDirection& d = GetParam();
    g_state.keyDown[d.key] = 1;
    Passes(150);
    EXPECT_EQ(*d.field(), d.sign * 0.74999946f);
    InputStep();
    EXPECT_EQ(*d.field(), d.sign * 0.75499946f);
    Passes(10);
    EXPECT_EQ(*d.field(), d.sign * 0.75499946f);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HeldDirectionTest,
    ::testing::Values(HeldDirection{"Left", VK_LEFT, PanX, 1.0f},
                      HeldDirection{"A", 'A', PanX, 1.0f},
                      HeldDirection{"Right", VK_RIGHT, PanX, -1.0f},
                      HeldDirection{"D", 'D', PanX, -1.0f},
                      HeldDirection{"Up", VK_UP, PanY, -1.0f},
                      HeldDirection{"W", 'W', PanY, -1.0f},
                      HeldDirection{"Down", VK_DOWN, PanY, 1.0f},
                      HeldDirection{"S", 'S', PanY, 1.0f}),
    [](const ::testing::TestParamInfo<HeldDirection>& info) { return info.param.name; });

TEST_F(InputStepTest, OppositeKeysTogetherKeepTheMapAlmostStill)
{
    g_state.panX = 0.3f;
    g_state.keyDown[VK_LEFT] = 1;
    g_state.keyDown[(int)'D'] = 1;
    for (int i = 0; i < 200; i++) {
        float before = g_state.panX;
        InputStep();
        EXPECT_LT(fabsf(g_state.panX - before), 1e-7f);
    }
    // Both steps ran: the value is the float rounding of +0.005 then -0.005.
    float expected = 0.3f;
    for (int i = 0; i < 200; i++) {
        expected = (expected + 0.005f) - 0.005f;
    }
    EXPECT_EQ(g_state.panX, expected);
}

TEST_F(InputStepTest, KeypadZoomFollowsFloatRounding)
{
    for (int i = 0; i < 30; i++) {
        Press(VK_ADD);
        InputStep();
    }
    EXPECT_EQ(g_state.zoom, 1.0000017f);
    Press(VK_ADD);
    InputStep();
    EXPECT_EQ(g_state.zoom, 0.90000165f);
    Press(VK_ADD);
    InputStep();
    EXPECT_EQ(g_state.zoom, 0.90000165f);

    for (int i = 0; i < 31; i++) {
        Press(VK_SUBTRACT);
        InputStep();
    }
    EXPECT_EQ(g_state.zoom, 4.0f);
    Press(VK_SUBTRACT);
    InputStep();
    EXPECT_EQ(g_state.zoom, 4.0f);
}

TEST_F(InputStepTest, ZoomStopsAtExactlyOne)
{
    g_state.zoom = 1.0f;
    Press(VK_ADD);
    InputStep();
    EXPECT_EQ(g_state.zoom, 1.0f);
}

TEST_F(InputStepTest, OneShotKeysFireOncePerKeyDown)
{
    Press('H');
    Passes(5);  // still held, no new key-down
    EXPECT_EQ(g_state.showHelp, 1);
    Press('H');  // auto-repeat
    InputStep();
    EXPECT_EQ(g_state.showHelp, 0);

    Press(VK_ADD);
    Passes(5);
    EXPECT_EQ(g_state.zoom, 4.0f - 0.1f);
}

TEST_F(InputStepTest, ATapBetweenTwoPassesDoesNotFire)
{
    Press('H');
    Release('H');
    Press(VK_ADD);
    Release(VK_ADD);
    InputStep();
    EXPECT_EQ(g_state.showHelp, 0);
    EXPECT_EQ(g_state.zoom, 4.0f);
}

TEST_F(InputStepTest, EscapeStopsEvenWithOtherKeysHeld)
{
    g_state.keyDown[VK_LEFT] = 1;
    Press('H');
    g_state.keyDown[VK_ESCAPE] = 1;
    InputStep();
    EXPECT_EQ(g_state.running, 0);
    // The rest of the pass still ran.
    EXPECT_EQ(g_state.panX, 0.005f);
    EXPECT_EQ(g_state.showHelp, 1);
}

struct Drag {
    const char* name;
    float startX, startY;
    int dx, dy;
    float endX, endY;
};

void PrintTo(const Drag& d, std::ostream* os)
{
    *os << d.name;
}

class DragTest : public InputStepTest, public ::testing::WithParamInterface<Drag> {};

TEST_P(DragTest, MovesTheMapAgainstTheMouseAndClamps)
{
    const Drag& d = GetParam();
    g_state.panX = d.startX;
    g_state.panY = d.startY;
    g_state.buttonDown = 1;
    g_state.anchorSet = 1;
    g_state.dragDX = d.dx;
    g_state.dragDY = d.dy;
    InputStep();
    EXPECT_EQ(g_state.panX, d.endX);
    EXPECT_EQ(g_state.panY, d.endY);
    EXPECT_EQ(g_state.anchorSet, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, DragTest,
    ::testing::Values(
        Drag{"RightMovesLeft", 0.0f, 0.0f, 64, 0, -0.5f, 0.0f},
        Drag{"DownMovesUp", 0.0f, 0.0f, 0, 32, 0.0f, 0.25f},
        Drag{"ClampsAtTheLimit", 0.5f, -0.5f, -1000, -1000, 0.75f, -0.75f},
        // A key-driven overshoot is set back by any drag step.
        Drag{"ResetsAKeyOvershoot", 0.75499946f, -0.75499946f, 0, -1, 0.75f, -0.75f},
        Drag{"StillDragClamps", 0.75499946f, 0.0f, 0, 0, 0.75f, 0.0f}),
    [](const ::testing::TestParamInfo<Drag>& info) { return info.param.name; });

TEST_F(InputStepTest, AMoveWithTheButtonUpMovesNothing)
{
    g_state.anchorSet = 1;
    g_state.dragDX = 50;
    InputStep();
    EXPECT_EQ(g_state.panX, 0.0f);
    EXPECT_EQ(g_state.anchorSet, 1);
}

// The keys beyond the classic ones, each in a configuration folder of the
// test's own, since what they change is kept at once.
class AddedKeyTest : public InputStepTest {
protected:
    void SetUp() override
    {
        InputStepTest::SetUp();
        setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("XDG_CONFIG_HOME");
        InputStepTest::TearDown();
    }

    static ViewerSettings Kept()
    {
        ViewerSettings settings;
        LoadViewerSettings(&settings, NULL);
        return settings;
    }

    TempDir dir_;
};

TEST_F(AddedKeyTest, HomeReturnsToTheStartView)
{
    g_state.zoom = 1.7f;
    g_state.panX = 0.5f;
    g_state.panY = -0.6f;
    Press(VK_HOME);
    Passes(1);
    EXPECT_EQ(g_state.zoom, 4.0f);
    EXPECT_EQ(g_state.panX, 0.0f);
    EXPECT_EQ(g_state.panY, 0.0f);
}

TEST_F(AddedKeyTest, ITogglesTheLayerAndKeepsIt)
{
    Press('I');
    Passes(2);
    EXPECT_EQ(g_state.info.on, 1);
    EXPECT_EQ(Kept().infoLayer, 1);
    Release('I');
    Press('I');
    Passes(1);
    EXPECT_EQ(g_state.info.on, 0);
    EXPECT_EQ(Kept().infoLayer, 0);
}

TEST_F(AddedKeyTest, PPutsThePinUnderThePointerAndTakesItAwayOnIt)
{
    g_state.pointerInside = 1;
    g_state.mouseX = 320;
    g_state.mouseY = 240;
    Press('P');
    Passes(1);
    ASSERT_EQ(g_state.pin.set, 1);
    EXPECT_NEAR(g_state.pin.x, 4.6f, 1.0f);
    EXPECT_NEAR(g_state.pin.y, -4.6f, 1.0f);
    ViewerSettings kept = Kept();
    EXPECT_EQ(kept.pinSet, 1);
    EXPECT_EQ(kept.pinX, g_state.pin.x);
    Release('P');
    Press('P');
    Passes(1);
    EXPECT_EQ(g_state.pin.set, 0);
    EXPECT_EQ(Kept().pinSet, 0);
}

// Without a window there is nothing to keep above, but the choice is kept.
TEST_F(AddedKeyTest, TKeepsTheChoiceToStayAbove)
{
    Press('T');
    Passes(1);
    EXPECT_EQ(g_state.keepAbove, 1);
    EXPECT_EQ(Kept().keepAbove, 1);
}

TEST_F(AddedKeyTest, MSwitchesThePlayersModeOnKeepingTheViewAndOffToTheStart)
{
    g_state.zoom = 2.0f;
    g_state.panX = 0.3f;
    strcpy(g_state.followedPath, "/saves/slot 3.b");
    Press('M');
    Passes(1);
    EXPECT_EQ(g_state.player.on, 1);
    EXPECT_EQ(Kept().playerMode, 1);
    // The savegame followed now is the one the next start reopens.
    EXPECT_STREQ(Kept().lastSavegame, "/saves/slot 3.b");
    EXPECT_EQ(g_state.zoom, 2.0f);  // within the mode's limits: kept
    EXPECT_EQ(g_state.panX, 0.3f);
    Release('M');
    Press('M');
    Passes(1);
    EXPECT_EQ(g_state.player.on, 0);
    EXPECT_EQ(Kept().playerMode, 0);
    EXPECT_EQ(g_state.zoom, 4.0f);
    EXPECT_EQ(g_state.panX, 0.0f);
}

// In the player's mode the main row's + = - zoom too, by the mode's factor,
// towards the view's centre; the pan stays.
TEST_F(AddedKeyTest, ThePlayersModeZoomsWithTheMainRowsKeys)
{
    g_state.player.on = 1;
    g_state.zoom = 3.0f;
    g_state.panX = 0.1f;
    Press(VK_OEM_PLUS);
    Passes(1);
    EXPECT_NEAR(g_state.zoom, 3.0f / 1.25f, 1e-5);
    EXPECT_NEAR(g_state.panX, 0.1f, 1e-5);
    Release(VK_OEM_PLUS);
    Press(VK_OEM_MINUS);
    Passes(1);
    EXPECT_NEAR(g_state.zoom, 3.0f, 1e-5);
    Release(VK_OEM_MINUS);
    Press(VK_ADD);
    Passes(1);
    EXPECT_NEAR(g_state.zoom, 3.0f / 1.25f, 1e-5);
}

// A drag of the mouse moves the map with it, one to one on the screen.
TEST_F(AddedKeyTest, ThePlayersModeDragsWithThePointer)
{
    g_state.player.on = 1;
    g_state.zoom = 2.0f;
    ViewGeometry before = PlayerViewGeometry(640, 480, 2.0f, 0.0f, 0.0f);
    double x0 = 0.0;
    double y0 = 0.0;
    WorldToClient(&before, 500.0f, 500.0f, &x0, &y0);
    g_state.buttonDown = 1;
    g_state.anchorSet = 1;
    g_state.dragDX = 100;
    g_state.dragDY = 30;
    Passes(1);
    ViewGeometry after = PlayerViewGeometry(640, 480, g_state.zoom, g_state.panX, g_state.panY);
    double x1 = 0.0;
    double y1 = 0.0;
    WorldToClient(&after, 500.0f, 500.0f, &x1, &y1);
    EXPECT_NEAR(x1 - x0, 100.0, 0.01);
    EXPECT_NEAR(y1 - y0, 30.0, 0.01);
    EXPECT_EQ(g_state.anchorSet, 0);
}

// Home in the player's mode is its own whole map: the square fitted to the
// area left of the panel.
TEST_F(AddedKeyTest, HomeInThePlayersModeFitsTheWholeMap)
{
    g_state.player.on = 1;
    g_state.zoom = 1.5f;
    g_state.panY = 0.4f;
    Press(VK_HOME);
    Passes(1);
    ViewGeometry view = PlayerViewGeometry(640, 480, 1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(g_state.zoom, PlayerFarZoom(&view), 1e-5);
    EXPECT_EQ(g_state.panY, 0.0f);
}

// The classic one-shot keys and the view are untouched by the new keys.
// The route: planned when 'R' turns it on and whenever the pin moves while
// it is on, forgotten when it goes off; it is not kept between runs.
TEST_F(AddedKeyTest, RPlansTheRouteFromThePinAndThePinMovesItsStart)
{
    g_state.packages.entries = (PackageEntry*)malloc(3 * sizeof(PackageEntry));
    g_state.packages.entries[0] = PackageEntry{-1000.0f, 0.0f, 1.0f};
    g_state.packages.entries[1] = PackageEntry{1000.0f, 0.0f, 1.0f};
    g_state.packages.entries[2] = PackageEntry{0.0f, 0.0f, 1.0f};
    g_state.packages.packageCount = 3;
    g_state.packages.capacity = 3;
    g_state.pin = PinRecord{1, -1500.0f, 0.0f};

    Press('R');
    Passes(2);
    ASSERT_TRUE(WaitForViewerWork());
    ASSERT_EQ(g_state.route.on, 1);
    ASSERT_EQ(g_state.route.count, 3);
    EXPECT_EQ(g_state.route.order[0], 0);
    EXPECT_EQ(g_state.route.order[2], 1);

    // 'P' with the pointer beyond the package on the right moves the pin
    // there.
    ViewGeometry view = WindowViewGeometry(g_state.clientWidth, g_state.clientHeight,
                                           g_state.zoom, g_state.panX, g_state.panY);
    double x = 0.0;
    double y = 0.0;
    WorldToClient(&view, 1500.0f, 0.0f, &x, &y);
    g_state.pointerInside = 1;
    g_state.mouseX = (int)x;
    g_state.mouseY = (int)y;
    Press('P');
    Passes(1);
    ASSERT_TRUE(WaitForViewerWork());
    ASSERT_EQ(g_state.pin.set, 1);
    ASSERT_GT(g_state.pin.x, 1000.0f);
    ASSERT_EQ(g_state.route.count, 3);
    EXPECT_EQ(g_state.route.order[0], 1);
    EXPECT_EQ(g_state.route.order[2], 0);

    Release('R');
    Press('R');
    Passes(1);
    EXPECT_EQ(g_state.route.on, 0);
    EXPECT_EQ(g_state.route.order, nullptr);
    EXPECT_EQ(g_state.route.count, 0);
}

TEST_F(AddedKeyTest, TheNewKeysLeaveTheClassicStateAlone)
{
    g_state.zoom = 2.5f;
    Press('I');
    Press('R');
    Press('T');
    Passes(1);
    EXPECT_EQ(g_state.zoom, 2.5f);
    EXPECT_EQ(g_state.showHelp, 0);
    EXPECT_EQ(g_state.running, 1);
}

// '1' to '5', 'N' and a click on a line of the nearest list take the view
// to their package (in the classic view by the pan, keeping the zoom).
TEST_F(AddedKeyTest, RanksNextStopAndTheListTakeTheViewToTheirPackage)
{
    const PackageEntry entries[] = {
        {100.0f, 0.0f, 5.0f}, {0.0f, -500.0f, 12.0f}, {-1024.0f, 256.0f, 20.0f}};
    g_state.packages.entries = (PackageEntry*)malloc(sizeof entries);
    memcpy(g_state.packages.entries, entries, sizeof entries);
    g_state.packages.packageCount = 3;
    g_state.packages.capacity = 3;
    g_state.pin = PinRecord{1, 0.0f, 0.0f};
    g_state.info.on = 1;
    g_state.zoom = 2.0f;

    Tap('2');
    InputStep();
    EXPECT_FLOAT_EQ(g_state.panX, 0.0f);
    EXPECT_FLOAT_EQ(g_state.panY, 500.0f / 2048.0f);
    Tap('3');
    InputStep();
    EXPECT_FLOAT_EQ(g_state.panX, 0.5f);
    EXPECT_FLOAT_EQ(g_state.panY, -0.125f);
    EXPECT_EQ(g_state.zoom, 2.0f);

    // A click on the list's first line, in the side panel.
    int row = 0;
    while (NearestRankOfRow(row) != 1) {
        row++;
    }
    LRESULT result = 0;
    HandleInputMessage(NULL, WM_LBUTTONDOWN, 0,
                       MAKELPARAM(g_state.clientWidth - 80, kExtraLinesY + row * kPanelRowHeight + 8),
                       &result);
    HandleInputMessage(NULL, WM_LBUTTONUP, 0, 0, &result);
    EXPECT_FLOAT_EQ(g_state.panX, -100.0f / 2048.0f);
    EXPECT_FLOAT_EQ(g_state.panY, 0.0f);

    g_state.route.on = 1;
    g_state.route.order = (int*)malloc(3 * sizeof(int));
    g_state.route.order[0] = 1;
    g_state.route.order[1] = 0;
    g_state.route.order[2] = 2;
    g_state.route.count = 3;
    Tap('N');
    InputStep();
    EXPECT_FLOAT_EQ(g_state.panY, 500.0f / 2048.0f);
}

// Every press of the keys added beyond the classic ones is taken, however
// short, and in the player's mode every press of every key: a press and its
// release between two passes act once, two such taps act twice, so a
// switch ends where it began.
struct ShortPress {
    const char* name;
    int playerMode;
    int key;
    int (*shown)();
};

int InfoShown() { return g_state.info.on; }
int HelpShown() { return g_state.showHelp; }
int RouteShown() { return g_state.route.on; }
int AboveKept() { return g_state.keepAbove; }
int PlayerModeOn() { return g_state.player.on; }
int HeightFilterOn() { return g_state.heightFilter; }

void PrintTo(const ShortPress& c, std::ostream* os)
{
    *os << c.name;
}

class ShortPressTest : public AddedKeyTest, public ::testing::WithParamInterface<ShortPress> {
protected:
    void TearDown() override
    {
        WaitForViewerWork();
        AddedKeyTest::TearDown();
    }
};

TEST_P(ShortPressTest, ATapActsOnceAndTwoTapsTwice)
{
    const ShortPress& c = GetParam();
    g_state.player.on = c.playerMode;
    int before = c.shown();
    Tap(c.key);
    InputStep();
    EXPECT_NE(c.shown(), before) << "a tap within one pass was lost";
    Passes(3);
    EXPECT_NE(c.shown(), before) << "a tap acted more than once";

    Tap(c.key);
    Tap(c.key);
    InputStep();
    EXPECT_NE(c.shown(), before) << "two taps within one pass did not act twice";
}

INSTANTIATE_TEST_SUITE_P(
    AddedKeysAndThePlayersMode, ShortPressTest,
    ::testing::Values(ShortPress{"InfoLayer", 0, 'I', InfoShown},
                      ShortPress{"Route", 0, 'R', RouteShown},
                      ShortPress{"KeepAbove", 0, 'T', AboveKept},
                      ShortPress{"PlayersMode", 0, 'M', PlayerModeOn},
                      ShortPress{"HeightFilter", 0, 'F', HeightFilterOn},
                      ShortPress{"HelpInThePlayersMode", 1, 'H', HelpShown},
                      ShortPress{"InfoLayerInThePlayersMode", 1, 'I', InfoShown}),
    [](const ::testing::TestParamInfo<ShortPress>& info) { return info.param.name; });

// The player's mode's zoom keys and directions take a tap too.
TEST_F(AddedKeyTest, ThePlayersModeTakesTapsOfZoomAndDirections)
{
    g_state.player.on = 1;
    g_state.zoom = 3.0f;
    Tap(VK_OEM_PLUS);
    Tap(VK_OEM_PLUS);
    InputStep();
    EXPECT_NEAR(g_state.zoom, 3.0f / 1.25f / 1.25f, 1e-5);
    float panX = g_state.panX;
    Tap(VK_LEFT);
    InputStep();
    EXPECT_GT(g_state.panX, panX);
}

// In the player's mode the side panel is not the map: no pin, no drag and
// no zoom target under it, however far the map is zoomed in.
class PanelTest : public AddedKeyTest {
protected:
    void SetUp() override
    {
        AddedKeyTest::SetUp();
        g_state.player.on = 1;
        g_state.zoom = 1.0f;  // close: the map lies under the panel too
        ViewGeometry view = PlayerViewGeometry(640, 480, 1.0f, 0.0f, 0.0f);
        ClampPlayerView(&view);
        g_state.zoom = view.zoom;
        panelX_ = view.viewportX + view.viewportWidth + 20;
        ASSERT_LT(panelX_, 640);
        g_state.pointerInside = 1;
        g_state.mouseX = panelX_;
        g_state.mouseY = 240;
    }

    static void Wheel(int notches)
    {
        LRESULT result = 0;
        // The delta in the high word, as the system packs it: a negative one
        // as its 16-bit pattern.
        WPARAM delta = (WPARAM)(WORD)(short)(notches * 120);
        HandleInputMessage(NULL, WM_MOUSEWHEEL, delta << 16, 0, &result);
    }

    int panelX_ = 0;
};

TEST_F(PanelTest, PUnderThePanelTakesThePinAway)
{
    g_state.pin = PinRecord{1, 100.0f, 100.0f};
    Tap('P');
    InputStep();
    EXPECT_EQ(g_state.pin.set, 0);
    EXPECT_EQ(Kept().pinSet, 0);
}

TEST_F(PanelTest, ADragBegunOnThePanelMovesNothing)
{
    LRESULT result = 0;
    float panX = g_state.panX;
    float panY = g_state.panY;
    HandleInputMessage(NULL, WM_LBUTTONDOWN, 0, MAKELPARAM(panelX_, 240), &result);
    HandleInputMessage(NULL, WM_MOUSEMOVE, 0, MAKELPARAM(panelX_ - 200, 300), &result);
    InputStep();
    EXPECT_EQ(g_state.panX, panX);
    EXPECT_EQ(g_state.panY, panY);
    HandleInputMessage(NULL, WM_LBUTTONUP, 0, MAKELPARAM(panelX_ - 200, 300), &result);

    // Begun on the map, the same drag moves it.
    HandleInputMessage(NULL, WM_LBUTTONDOWN, 0, MAKELPARAM(100, 240), &result);
    HandleInputMessage(NULL, WM_MOUSEMOVE, 0, MAKELPARAM(140, 240), &result);
    InputStep();
    EXPECT_NE(g_state.panX, panX);
    HandleInputMessage(NULL, WM_LBUTTONUP, 0, MAKELPARAM(140, 240), &result);
}

TEST_F(PanelTest, TheWheelOverThePanelZoomsNothing)
{
    g_state.zoom = 2.0f;
    Wheel(1);
    Wheel(-1);
    EXPECT_EQ(g_state.zoom, 2.0f);
    g_state.mouseX = 100;
    Wheel(1);
    EXPECT_LT(g_state.zoom, 2.0f);
}

}  // namespace
