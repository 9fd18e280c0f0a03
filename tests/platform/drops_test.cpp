// Files dropped onto a window: SDL's drop events become one WM_DROPFILES
// whose drop DragQueryFileA reads; and what is left of SDL's queue after a
// box that SDL showed on its own.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "platform/sdl/modal_loop.h"
#include "platform/sdl/window_internal.h"
#include "platform/win32.h"
#include "tests/support/display.h"
#include "tests/support/plain_window.h"
#include "tests/support/sdl_drop.h"

namespace {

// Each test gets its own plain window, shown on the display. SetUp stops at once when no display
// is up, because every case needs a real SDL window to receive drops.
class DropsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DisplayIsUp());
        hWnd_ = CreatePlainWindow("Drop Test");
        ASSERT_NE(hWnd_, nullptr);
        ShowWindow(hWnd_, SW_SHOWNORMAL);
        // Draining here dispatches what creating and showing the window queued, so the test's
        // first Messages() call returns only what the test itself caused.
        Messages();
    }

    void TearDown() override
    {
        // The IsWindow check keeps TearDown from destroying a handle that is no longer a window.
        if (IsWindow(hWnd_)) {
            DestroyWindow(hWnd_);
        }
        // Draining after the destroy dispatches what the destruction queued, so none of it is left
        // over for the next test.
        Messages();
    }

    // With namesWindow false, the pushed drop names no window; a later test shows that such a drop
    // goes to whichever window takes drops.
    void PushDrop(const std::vector<std::string>& files, bool namesWindow = true)
    {
        PushSdlDrop(hWnd_, files, namesWindow);
    }

    // Every message waiting now; drops are kept for the test to read.
    std::vector<MSG> Messages()
    {
        std::vector<MSG> drops;
        MSG msg;
        // A NULL window and a 0..0 filter take the messages of every window, in the order they
        // arrived.
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_DROPFILES) {
                drops.push_back(msg);
            } else if (msg.message != WM_QUIT) {
                DispatchMessageA(&msg);
            }
        }
        return drops;
    }

    HWND hWnd_ = NULL;
};

TEST_F(DropsTest, OneDropOfSeveralFilesIsOneMessage)
{
    DragAcceptFiles(hWnd_, TRUE);
    PushDrop({"/home/player/saves/slot1.b", "/tmp/My Saves/slot 2.b"});
    std::vector<MSG> drops = Messages();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].hwnd, hWnd_);
    HDROP drop = (HDROP)drops[0].wParam;
    // The index 0xFFFFFFFF asks for the number of files instead of a name: here 2, for the two
    // paths pushed as one drop.
    EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFFu, NULL, 0), 2u);
    // A NULL buffer returns the name's length without its terminator: 26 for
    // "/home/player/saves/slot1.b".
    EXPECT_EQ(DragQueryFileA(drop, 0, NULL, 0), strlen("/home/player/saves/slot1.b"));
    char path[MAX_PATH];
    EXPECT_EQ(DragQueryFileA(drop, 1, path, sizeof path), strlen("/tmp/My Saves/slot 2.b"));
    EXPECT_STREQ(path, "/tmp/My Saves/slot 2.b");
    // A buffer that is too small gets what fits, terminated.
    char small[8];
    // An 8-byte buffer takes 7 characters plus the terminator, and 7 is what is returned, not the
    // full length of 26.
    EXPECT_EQ(DragQueryFileA(drop, 0, small, sizeof small), 7u);
    EXPECT_STREQ(small, "/home/p");
    // With two files only indexes 0 and 1 exist, so index 2 yields 0.
    EXPECT_EQ(DragQueryFileA(drop, 2, path, sizeof path), 0u);
    // The drop handle carried in wParam is released with DragFinish by every test that receives a
    // WM_DROPFILES.
    DragFinish(drop);
}

TEST_F(DropsTest, AWindowThatDoesNotAcceptFilesGetsNoMessage)
{
    // DragAcceptFiles has not been called yet, so the drop reaches no window.
    PushDrop({"/tmp/a.b"});
    EXPECT_TRUE(Messages().empty());
    // Turning acceptance on and then off again leaves the window refusing drops, as it did at the
    // start.
    DragAcceptFiles(hWnd_, TRUE);
    DragAcceptFiles(hWnd_, FALSE);
    PushDrop({"/tmp/a.b"});
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DropsTest, ADropThatNamesNoWindowGoesToTheWindowThatTakesDrops)
{
    // With no window taking drops, a drop that names no window is delivered nowhere.
    PushDrop({"/tmp/a.b"}, false);
    EXPECT_TRUE(Messages().empty());
    DragAcceptFiles(hWnd_, TRUE);
    PushDrop({"/tmp/a.b"}, false);
    std::vector<MSG> drops = Messages();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].hwnd, hWnd_);
    DragFinish((HDROP)drops[0].wParam);
}

TEST_F(DropsTest, ADropWithoutFilesIsNoMessage)
{
    DragAcceptFiles(hWnd_, TRUE);
    PushDrop({});
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DropsTest, AfterABoxReleasesStayAndPressesAndDropsGo)
{
    DragAcceptFiles(hWnd_, TRUE);
    // Both the window's queue and SDL's queue are emptied first, so only the events pushed below
    // are in SDL's queue when DropInputMadeWhileModal runs.
    Messages();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Uint32 id = SDL_GetWindowID(SdlWindowOf(hWnd_));
    // One key event is reused: first a press of O, then a release of LEFT, for the same window.
    SDL_Event e = {};
    e.type = SDL_KEYDOWN;
    e.key.windowID = id;
    e.key.keysym.scancode = SDL_SCANCODE_O;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.keysym.scancode = SDL_SCANCODE_LEFT;
    SDL_PushEvent(&e);
    SDL_Event b = {};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.windowID = id;
    b.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&b);
    b.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&b);
    PushDrop({"/tmp/dropped-while-a-box-was-up.b"});

    DropInputMadeWhileModal();

    std::vector<Uint32> left;
    SDL_Event got;
    // Events are popped one at a time until SDL's queue is empty. The filter ignores kinds that
    // were not pushed, so only presses, releases and drop events are compared.
    while (SDL_PeepEvents(&got, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        if (got.type == SDL_KEYUP || got.type == SDL_MOUSEBUTTONUP || got.type == SDL_KEYDOWN ||
            got.type == SDL_MOUSEBUTTONDOWN || (got.type >= SDL_DROPFILE && got.type <= SDL_DROPCOMPLETE)) {
            left.push_back(got.type);
        }
    }
    // Both releases survive in the order they were pushed, while both presses and the drop are
    // gone.
    EXPECT_EQ(left, (std::vector<Uint32>{SDL_KEYUP, SDL_MOUSEBUTTONUP}));
}

TEST_F(DropsTest, TheModalLoopFinishesADropItDoesNotDeliver)
{
    DragAcceptFiles(hWnd_, TRUE);
    PushDrop({"/tmp/dropped-while-the-dialog-was-up.b"});
    // The drop is queued before the modal pump runs, while the window takes drops.
    PumpModalMessages(hWnd_);
    // Nothing is left to deliver afterwards; the sanitizer build shows that
    // the drop was released.
    EXPECT_TRUE(Messages().empty());
}

}  // namespace
