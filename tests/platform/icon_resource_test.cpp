// The program's own icons in the SDL2 layer: LoadIconA finds them by number,
// and a window whose class has one shows it as its X11 window icon, with the
// window class that the desktop entry names.
#include <gtest/gtest.h>

#include "tests/support/display.h"
#include <stdlib.h>
// After GoogleTest, whose names X11's macros (None, Bool) would clash with.
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "app/viewer_resources.h"
#include "platform/sdl/window_internal.h"
#include "platform/win32.h"

// A module instance of the test's own: only compared and passed on.
struct HINSTANCE__ {
    int unused;
};

namespace {

HINSTANCE__ g_instance;

TEST(IconResourceTest, TheProgramsIconIsFoundByItsNumber)
{
    HICON icon = LoadIconA(&g_instance, MAKEINTRESOURCEA(IDI_VIEWER));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(&g_instance, MAKEINTRESOURCEA(IDI_VIEWER)), icon);
    EXPECT_NE(icon, LoadIconA(NULL, IDI_APPLICATION));
}

TEST(IconResourceTest, OtherNumbersAndNamesFindNothing)
{
    EXPECT_EQ(LoadIconA(&g_instance, MAKEINTRESOURCEA(IDI_VIEWER + 1)), nullptr);
    EXPECT_EQ(LoadIconA(&g_instance, "viewer"), nullptr);
    EXPECT_EQ(LoadIconA(NULL, MAKEINTRESOURCEA(IDI_VIEWER)), nullptr);
}

LRESULT CALLBACK PlainProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

// The X11 window behind a layer window, with its connection.
bool X11WindowOf(HWND hWnd, Display** display, Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(SdlWindowOf(hWnd), &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    *display = info.info.x11.display;
    *window = info.info.x11.window;
    return true;
}

TEST(IconResourceTest, AWindowOfTheClassShowsTheIconAndTheDesktopEntrysClass)
{
    ASSERT_TRUE(DisplayIsUp());
    WNDCLASSA wc = {};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = &g_instance;
    wc.hIcon = LoadIconA(&g_instance, MAKEINTRESOURCEA(IDI_VIEWER));
    wc.lpszClassName = "Icon Test";
    RegisterClassA(&wc);
    HWND hWnd = CreateWindowExA(0, "Icon Test", "Icon Test", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200,
                                NULL, NULL, &g_instance, NULL);
    ASSERT_NE(hWnd, nullptr);
    Display* display = NULL;
    Window window = 0;
    if (!X11WindowOf(hWnd, &display, &window)) {
        DestroyWindow(hWnd);
        FAIL() << "this test reads the window's X properties, and SDL does not run on X11 here "
                  "(is SDL_VIDEODRIVER set?)";
    }

    Atom iconAtom = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = NULL;
    ASSERT_EQ(XGetWindowProperty(display, window, iconAtom, 0, 2, False, XA_CARDINAL, &type,
                                 &format, &count, &after, &data),
              Success);
    std::vector<unsigned long> size;
    if (data != NULL) {
        size.assign((unsigned long*)data, (unsigned long*)data + count);
        XFree(data);
    }
    EXPECT_EQ(size, (std::vector<unsigned long>{64, 64}));

    XClassHint hint;
    ASSERT_NE(XGetClassHint(display, window, &hint), 0);
    EXPECT_EQ(std::string(hint.res_class), HM_APP_ID);
    XFree(hint.res_name);
    XFree(hint.res_class);
    DestroyWindow(hWnd);
}

}  // namespace
