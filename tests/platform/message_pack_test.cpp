// How the layer packs SDL events into window messages: a table of events
// and the messages they must give.
#include <gtest/gtest.h>

#include "tests/support/display.h"
#include <stdlib.h>

#include "platform/sdl/window_internal.h"
#include "platform/win32.h"

namespace {

// An expected lParam equal to this value turns the lParam check off in EventGivesItsMessage. The
// wheel rows use it because their lParam depends on where the window sits on screen, which
// MessagePackWheel checks instead.
const LPARAM kAnyLParam = -12345;  // the case does not check lParam
// An expected message equal to this value means PackSdlEvent must return FALSE. The row's wParam
// and lParam are then not looked at.
const UINT kNoMessage = 0xFFFF;

// One row of kCases. The name becomes the test-name suffix through the lambda given to
// INSTANTIATE_TEST_SUITE_P, so it must be unique and hold only letters, digits and underscores, as
// gtest requires.
struct PackCase {
    const char* name;
    SDL_Event event;  // windowID filled in by the test
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// The pressed or released state follows from the type. A nonzero repeat marks an auto-repeated
// press, which the KeyRepeat row expects to set bit 30 of lParam.
SDL_Event Key(Uint32 type, SDL_Scancode scancode, Uint16 mod = KMOD_NONE, Uint8 repeat = 0)
{
    SDL_Event e = {};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
}

// The buttons argument is SDL's button mask. DragMove expects SDL_BUTTON_LMASK to show up as
// MK_LBUTTON in wParam.
SDL_Event Motion(int x, int y, Uint32 buttons)
{
    SDL_Event e = {};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = buttons;
    return e;
}

// The button state field is left zero. LeftUp expects wParam 0, so a released button is not
// counted as held.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event e = {};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Wheel(int x, int y, Uint32 direction)
{
    SDL_Event e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.direction = direction;
    return e;
}

// For SDL_WINDOWEVENT_SIZE_CHANGED, data1 and data2 are the new width and height. The Resized row
// expects them as MAKELPARAM(800, 600).
SDL_Event WindowEvent(Uint8 kind, int data1 = 0, int data2 = 0)
{
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// These are bits of a key message's lParam: 30 is the previous state, 31 the transition, and 29
// the context code set while Alt is held. The low 16 bits are the repeat count, 1 in every key
// row, so KeyUp expects 1 | kPrevious | kReleased = 0xC0000001.
const DWORD kPrevious = 1u << 30;
const DWORD kReleased = 1u << 31;
const DWORD kAlt = 1u << 29;

// F10, and any key with Alt held, must become WM_SYSKEYDOWN or WM_SYSKEYUP, while Shift leaves a
// plain key. The wheel gives 120 per notch: -2 gives -240, flipped 1 gives -120, and 1000 would be
// 120000 but is clamped to 32767, the largest short.
const PackCase kCases[] = {
    {"KeyDown", Key(SDL_KEYDOWN, SDL_SCANCODE_A), WM_KEYDOWN, 'A', 1},
    {"KeyRepeat", Key(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_NONE, 1), WM_KEYDOWN, 'A',
     (LPARAM)(1 | kPrevious)},
    {"KeyUp", Key(SDL_KEYUP, SDL_SCANCODE_A), WM_KEYUP, 'A', (LPARAM)(1 | kPrevious | kReleased)},
    {"Escape", Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), WM_KEYDOWN, VK_ESCAPE, 1},
    {"NumpadPlus", Key(SDL_KEYDOWN, SDL_SCANCODE_KP_PLUS), WM_KEYDOWN, VK_ADD, 1},
    {"F10IsSystemKey", Key(SDL_KEYDOWN, SDL_SCANCODE_F10), WM_SYSKEYDOWN, VK_F10, 1},
    {"AltHeldIsSystemKey", Key(SDL_KEYDOWN, SDL_SCANCODE_X, KMOD_LALT), WM_SYSKEYDOWN, 'X',
     (LPARAM)(1 | kAlt)},
    {"AltHeldRelease", Key(SDL_KEYUP, SDL_SCANCODE_X, KMOD_RALT), WM_SYSKEYUP, 'X',
     (LPARAM)(1 | kAlt | kPrevious | kReleased)},
    {"ShiftHeldIsPlainKey", Key(SDL_KEYDOWN, SDL_SCANCODE_O, KMOD_LSHIFT), WM_KEYDOWN, 'O', 1},
    {"UnknownKeyGivesNothing", Key(SDL_KEYDOWN, SDL_SCANCODE_APPLICATION), kNoMessage, 0, 0},
    {"Move", Motion(10, 20, 0), WM_MOUSEMOVE, 0, MAKELPARAM(10, 20)},
    {"DragMove", Motion(639, 479, SDL_BUTTON_LMASK), WM_MOUSEMOVE, MK_LBUTTON,
     MAKELPARAM(639, 479)},
    {"LeftDown", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6), WM_LBUTTONDOWN, MK_LBUTTON,
     MAKELPARAM(5, 6)},
    {"LeftUp", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 7, 8), WM_LBUTTONUP, 0,
     MAKELPARAM(7, 8)},
    {"RightDown", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2), WM_RBUTTONDOWN,
     MK_RBUTTON, MAKELPARAM(1, 2)},
    {"FourthButtonGivesNothing", Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 2), kNoMessage, 0,
     0},
    {"WheelAway", Wheel(0, 1, SDL_MOUSEWHEEL_NORMAL), WM_MOUSEWHEEL, MAKEWPARAM(0, 120),
     kAnyLParam},
    {"WheelTowardsTwoNotches", Wheel(0, -2, SDL_MOUSEWHEEL_NORMAL), WM_MOUSEWHEEL,
     MAKEWPARAM(0, (WORD)(short)-240), kAnyLParam},
    {"WheelFlipped", Wheel(0, 1, SDL_MOUSEWHEEL_FLIPPED), WM_MOUSEWHEEL,
     MAKEWPARAM(0, (WORD)(short)-120), kAnyLParam},
    {"WheelHugeIsClamped", Wheel(0, 1000, SDL_MOUSEWHEEL_NORMAL), WM_MOUSEWHEEL,
     MAKEWPARAM(0, 32767), kAnyLParam},
    {"HorizontalWheelGivesNothing", Wheel(1, 0, SDL_MOUSEWHEEL_NORMAL), kNoMessage, 0, 0},
    {"Resized", WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), WM_SIZE, SIZE_RESTORED,
     MAKELPARAM(800, 600)},
    {"Minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WM_SIZE, SIZE_MINIMIZED, 0},
    {"CloseButton", WindowEvent(SDL_WINDOWEVENT_CLOSE), WM_CLOSE, 0, 0},
    {"FocusGained", WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WM_SETFOCUS, 0, 0},
    {"ExposeIsNoMessage", WindowEvent(SDL_WINDOWEVENT_EXPOSED), kNoMessage, 0, 0},
};

// Only default handling is needed, since the window is just the target that the SDL window id maps
// back to.
LRESULT CALLBACK PlainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

class MessagePackTest : public ::testing::TestWithParam<PackCase> {
protected:
    // Without DISPLAY, no window is made and s_window stays null. SetUp then fails each case
    // through its assertions.
    static void SetUpTestSuite()
    {
        if (getenv("DISPLAY") == NULL) {
            return;
        }
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PlainProc;
        wc.lpszClassName = "pack test";
        RegisterClassA(&wc);
        s_window = CreateWindowExA(0, "pack test", "pack test", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                   200, NULL, NULL, NULL, NULL);
    }

    static void TearDownTestSuite() { DestroyWindow(s_window); }

    void SetUp() override
    {
        ASSERT_TRUE(DisplayIsUp());
        ASSERT_NE(s_window, nullptr);
    }

    static HWND s_window;
};

HWND MessagePackTest::s_window;

// Each SDL event kind keeps windowID in its own union member, so the id is written through the
// member that matches the type. Other types are left untouched.
void SetWindowId(SDL_Event* e, Uint32 id)
{
    switch (e->type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: e->key.windowID = id; break;
    case SDL_MOUSEMOTION: e->motion.windowID = id; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: e->button.windowID = id; break;
    case SDL_MOUSEWHEEL: e->wheel.windowID = id; break;
    case SDL_WINDOWEVENT: e->window.windowID = id; break;
    default: break;
    }
}

TEST_P(MessagePackTest, EventGivesItsMessage)
{
    const PackCase& c = GetParam();
    SDL_Event event = c.event;
    // The id is taken from the SDL window behind s_window, so PackSdlEvent can map the event back
    // to s_window, as checked below.
    SetWindowId(&event, SDL_GetWindowID(SdlWindowOf(s_window)));
    MSG msg;
    BOOL made = PackSdlEvent(&event, &msg);
    if (c.message == kNoMessage) {
        EXPECT_FALSE(made);
        return;
    }
    ASSERT_TRUE(made);
    EXPECT_EQ(msg.hwnd, s_window);
    EXPECT_EQ(msg.message, c.message);
    EXPECT_EQ(msg.wParam, c.wParam);
    if (c.lParam != kAnyLParam) {
        // Comparing only the low 32 bits lets 0xC0000001 match whether or not it is sign-extended
        // into a wider LPARAM.
        EXPECT_EQ((DWORD)msg.lParam, (DWORD)c.lParam);
    }
}

TEST_P(MessagePackTest, EventOfAnotherWindowGivesNothing)
{
    SDL_Event event = GetParam().event;
    // An id 1000 past the window's is expected to name no window. Every row, including rows that
    // give a message for the right window, must then give FALSE.
    SetWindowId(&event, SDL_GetWindowID(SdlWindowOf(s_window)) + 1000);
    MSG msg;
    EXPECT_FALSE(PackSdlEvent(&event, &msg));
}

// Each row runs both TEST_P cases, named for example
// Events/MessagePackTest.EventGivesItsMessage/KeyDown.
INSTANTIATE_TEST_SUITE_P(Events, MessagePackTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PackCase>& info) {
                             return std::string(info.param.name);
                         });

// A wheel message's lParam must be the pointer position on screen, that is, the window's position
// plus the window-relative mouseX and mouseY. The position is read back from SDL because the
// window manager may not place the window at (100, 50).
TEST(MessagePackWheel, PositionIsInScreenCoordinates)
{
    ASSERT_TRUE(DisplayIsUp());
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "wheel test";
    RegisterClassA(&wc);
    HWND hWnd = CreateWindowExA(0, "wheel test", "wheel test", WS_OVERLAPPEDWINDOW, 100, 50, 300,
                                300, NULL, NULL, NULL, NULL);
    ASSERT_NE(hWnd, nullptr);
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(SdlWindowOf(hWnd), &x, &y);
    SDL_Event e = Wheel(0, 1, SDL_MOUSEWHEEL_NORMAL);
    e.wheel.windowID = SDL_GetWindowID(SdlWindowOf(hWnd));
    e.wheel.mouseX = 10;
    e.wheel.mouseY = 20;
    MSG msg;
    ASSERT_TRUE(PackSdlEvent(&e, &msg));
    EXPECT_EQ(LOWORD(msg.lParam), x + 10);
    EXPECT_EQ(HIWORD(msg.lParam), y + 20);
    DestroyWindow(hWnd);
}

}  // namespace
