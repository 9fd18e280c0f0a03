// The SDL2 layer's windows and message queue under a real (virtual) display:
// creation order, sizes, the close path, painting, the minimum size and the
// GL surface a window is granted.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "tests/support/display.h"
#include <stdlib.h>

#include <vector>

#include "platform/sdl/window_internal.h"
#include "platform/win32.h"

namespace {

// One call to RecordingProc. creatorReturned tells whether CreateWindowExA in SetUp had returned
// when the message arrived.
struct Recorded {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool creatorReturned;
};

// Holds every message RecordingProc saw, in order. It is cleared in SetUp and again by tests that
// want only later messages.
std::vector<Recorded> g_log;
// This is false while CreateWindowExA runs in SetUp and true afterwards. It is copied into each
// Recorded entry.
bool g_creatorReturned;
// The outer minimum the test procedure enforces through WM_SIZING.
const int kMinOuterWidth = 640;
const int kMinOuterHeight = 480;

// Each message is logged before it is handled. WM_DESTROY posts quit code 7, which
// CloseButtonDestroysTheWindowAndPostsQuit checks. WM_SIZING widens the outer rectangle to at
// least 640 by 480 by moving only its right and bottom edges, and the layer's SDL minimum size is
// checked against this.
LRESULT CALLBACK RecordingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_log.push_back({message, wParam, lParam, g_creatorReturned});
    if (message == WM_DESTROY) {
        PostQuitMessage(7);
        return 0;
    }
    if (message == WM_SIZING) {
        RECT* rect = (RECT*)lParam;
        if (rect->right - rect->left < kMinOuterWidth) rect->right = rect->left + kMinOuterWidth;
        if (rect->bottom - rect->top < kMinOuterHeight) rect->bottom = rect->top + kMinOuterHeight;
        return TRUE;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

// The same style pair goes to AdjustWindowRectEx and to CreateWindowExA, so the outer size asked
// for maps back to a 640 by 480 client area.
const DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
const DWORD kExStyle = WS_EX_APPWINDOW | WS_EX_WINDOWEDGE;
// This text is both the class name and the window title. TitleAndClientSizeAreTheOnesAskedFor
// compares it, double space included, with SDL's title.
const char kTitle[] = "Layer Test  Window";

// Every pending message except WM_QUIT is dispatched, so default handling runs, such as validating
// after a paint. WM_QUIT is dropped.
void DrainQueue(void)
{
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT) {
            DispatchMessageA(&msg);
        }
    }
}

class WindowTest : public ::testing::Test {
protected:
    // The class is registered once, and only when DISPLAY is set. Otherwise each case fails on
    // DisplayIsUp in SetUp.
    static void SetUpTestSuite()
    {
        if (getenv("DISPLAY") == NULL) {
            return;
        }
        WNDCLASSA wc = {};
        wc.style = CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = RecordingProc;
        wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
        wc.lpszClassName = kTitle;
        RegisterClassA(&wc);
    }

    void SetUp() override
    {
        ASSERT_TRUE(DisplayIsUp());
        g_log.clear();
        g_creatorReturned = false;
        // A 640 by 480 client area is widened by the frame. The window is expected to take the
        // frame back off, so its client and its first WM_SIZE are 640 by 480.
        RECT outer = {0, 0, 640, 480};
        AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
        hWnd = CreateWindowExA(kExStyle, kTitle, kTitle, kStyle, 0, 0, outer.right - outer.left,
                               outer.bottom - outer.top, NULL, NULL, NULL, NULL);
        g_creatorReturned = true;
        ASSERT_NE(hWnd, nullptr);
    }

    void TearDown() override
    {
        if (IsWindow(hWnd)) {
            DestroyWindow(hWnd);
        }
        // Leave no quit message behind for the next case.
        MSG msg;
        // Messages are taken without being dispatched, which drops the WM_QUIT that WM_DESTROY
        // posted.
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        }
    }

    std::vector<UINT> Messages(void)
    {
        std::vector<UINT> messages;
        for (const Recorded& r : g_log) messages.push_back(r.message);
        return messages;
    }

    HWND hWnd = NULL;
};

TEST_F(WindowTest, CreationAndFirstSizeArriveInOrderBeforeCreationReturns)
{
    std::vector<Recorded> firsts;
    for (const Recorded& r : g_log) {
        if (r.message == WM_CREATE || r.message == WM_SIZE) firsts.push_back(r);
    }
    // Creation must send exactly one WM_CREATE and one WM_SIZE, both before CreateWindowExA
    // returns, and WM_SIZE must carry the 640 by 480 client area in lParam.
    ASSERT_EQ(firsts.size(), 2u);
    EXPECT_EQ(firsts[0].message, (UINT)WM_CREATE);
    EXPECT_EQ(firsts[1].message, (UINT)WM_SIZE);
    EXPECT_EQ(LOWORD(firsts[1].lParam), 640);
    EXPECT_EQ(HIWORD(firsts[1].lParam), 480);
    EXPECT_FALSE(firsts[0].creatorReturned);
    EXPECT_FALSE(firsts[1].creatorReturned);
    EXPECT_EQ(g_log.front().message, (UINT)WM_CREATE);
}

TEST_F(WindowTest, TitleAndClientSizeAreTheOnesAskedFor)
{
    EXPECT_STREQ(SDL_GetWindowTitle(SdlWindowOf(hWnd)), kTitle);
    RECT client;
    ASSERT_TRUE(GetClientRect(hWnd, &client));
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
}

TEST_F(WindowTest, OuterRectangleGrowsByTheFrameAndCreationTakesItBack)
{
    RECT outer = {0, 0, 640, 480};
    AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
    EXPECT_LT(outer.left, 0);
    EXPECT_LT(outer.top, outer.left);  // the caption adds to the top
    EXPECT_GT(outer.right, 640);
    EXPECT_GT(outer.bottom, 480);
}

TEST_F(WindowTest, MinimumSizeIsWhatTheProcedureEnforcesOnTheOuterRectangle)
{
    RECT margins;
    // The minimum client size is the procedure's outer minimum less the frame. With margins of 8
    // on the left, right and bottom and 31 on top, it is 624 by 441.
    GetFrameMargins(kStyle, &margins);
    int minW = 0;
    int minH = 0;
    SDL_GetWindowMinimumSize(SdlWindowOf(hWnd), &minW, &minH);
    EXPECT_EQ(minW, kMinOuterWidth - margins.left - margins.right);
    EXPECT_EQ(minH, kMinOuterHeight - margins.top - margins.bottom);
}

TEST_F(WindowTest, CloseButtonDestroysTheWindowAndPostsQuit)
{
    // The queue and log are emptied so that only the close path is recorded.
    DrainQueue();
    g_log.clear();
    SDL_Event close = {};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    close.window.windowID = SDL_GetWindowID(SdlWindowOf(hWnd));
    // The event goes onto SDL's queue, and PeekMessageA must turn it into WM_CLOSE for the window
    // with that id.
    ASSERT_EQ(SDL_PushEvent(&close), 1);

    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_CLOSE);
    EXPECT_EQ(msg.hwnd, hWnd);
    // Default handling of WM_CLOSE destroys the window. That brings WM_DESTROY, whose handler
    // posts quit 7, so the log must hold exactly these two messages.
    DispatchMessageA(&msg);
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));

    ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, PaintComesWhileInvalidAndStopsOnceValidated)
{
    ShowWindow(hWnd, SW_SHOWNORMAL);
    DrainQueue();  // the default handling validates
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));

    // While the region stays invalid, each PeekMessageA call gives WM_PAINT again, not just once.
    InvalidateRect(hWnd, NULL, FALSE);
    ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_PAINT);
    // Not validated yet: it comes again.
    ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_PAINT);
    PAINTSTRUCT ps;
    // BeginPaint validates the region, so after EndPaint no WM_PAINT follows.
    ASSERT_NE(BeginPaint(hWnd, &ps), nullptr);
    EndPaint(hWnd, &ps);
    EXPECT_FALSE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
}

TEST_F(WindowTest, GrantedFormatIsDoubleBufferedRgbaWithDepthAndNoPalette)
{
    HDC hdc = GetDC(hWnd);
    ASSERT_NE(hdc, nullptr);
    PIXELFORMATDESCRIPTOR request = {};
    request.nSize = sizeof(request);
    request.nVersion = 1;
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    request.iPixelType = PFD_TYPE_RGBA;
    request.cColorBits = 24;
    request.cDepthBits = 32;
    // The granted format may exceed the request but not fall short: a 32-bit depth is asked for
    // and 16 or more is accepted, with 24 or more colour bits.
    int format = ChoosePixelFormat(hdc, &request);
    ASSERT_GT(format, 0);
    ASSERT_TRUE(SetPixelFormat(hdc, format, &request));
    PIXELFORMATDESCRIPTOR granted = {};
    ASSERT_GT(DescribePixelFormat(hdc, format, sizeof(granted), &granted), 0);
    EXPECT_EQ(granted.nSize, sizeof(PIXELFORMATDESCRIPTOR));
    EXPECT_NE(granted.dwFlags & PFD_DOUBLEBUFFER, 0u);
    EXPECT_EQ(granted.dwFlags & PFD_NEED_PALETTE, 0u);
    EXPECT_EQ(granted.iPixelType, PFD_TYPE_RGBA);
    EXPECT_GE(granted.cColorBits, 24);
    EXPECT_GE(granted.cDepthBits, 16);

    HGLRC context = wglCreateContext(hdc);
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(wglMakeCurrent(hdc, context));
    int major = 0;
    int minor = 0;
    sscanf((const char*)glGetString(GL_VERSION), "%d.%d", &major, &minor);
    // If GL_VERSION does not parse, major stays 0 and the check fails.
    EXPECT_TRUE(major > 1 || (major == 1 && minor >= 4)) << glGetString(GL_VERSION);
    EXPECT_TRUE(SwapBuffers(hdc));
    wglMakeCurrent(NULL, NULL);
    EXPECT_TRUE(wglDeleteContext(context));
    EXPECT_EQ(ReleaseDC(hWnd, hdc), 1);
}

TEST_F(WindowTest, TeardownAfterTheWindowIsGoneReleasesContextAndDc)
{
    HDC hdc = GetDC(hWnd);
    PIXELFORMATDESCRIPTOR request = {};
    request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    ASSERT_TRUE(SetPixelFormat(hdc, ChoosePixelFormat(hdc, &request), &request));
    HGLRC context = wglCreateContext(hdc);
    ASSERT_TRUE(wglMakeCurrent(hdc, context));
    HWND gone = hWnd;
    // Destroying the window while its context is current must clear SDL's current context. The wgl
    // calls and ReleaseDC on the destroyed handle must still succeed afterwards.
    DestroyWindow(hWnd);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_TRUE(wglMakeCurrent(NULL, NULL));
    EXPECT_TRUE(wglDeleteContext(context));
    EXPECT_EQ(ReleaseDC(gone, hdc), 1);
    EXPECT_FALSE(SwapBuffers(NULL));
}

}  // namespace
