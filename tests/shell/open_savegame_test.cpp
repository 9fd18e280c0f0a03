// Opening a chosen savegame by the command line's path or a drop onto the
// window, the title that names it, and the window procedure's follower
// timer and drops. The viewer's window here is a plain window of the layer:
// none of this needs the GL surface.
#include "shell/open_savegame.h"

#include <SDL.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings_store.h"
#include "core/viewer_constants.h"
#include "core/viewer_state.h"
#include "savegame/load_savegame.h"
#include "shell/platform/sdl/window_internal.h"
#include "shell/viewer_wnd_proc.h"
#include "tests/support/display.h"
#include "tests/support/plain_window.h"
#include "tests/support/sdl_drop.h"
#include "tests/support/temp_dir.h"
#include "tools/savegame_writer/savegame_writer.h"

namespace {

const char kOpenErrorLine[] = "3D View: Error ! : Error opening file !\n";
const char kTooLongLine[] = "3D View: Error ! : Path of the savegame is too long !\n";
const SampleLayout kLayout = {{4, 8, 0, 0, 16}, 0, 0};

class OpenSavegameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DisplayIsUp());
        ResetViewerState();
        g_state.hWnd = CreatePlainWindow(HM_VIEWER_TITLE);
        ASSERT_NE(g_state.hWnd, nullptr);
        DragAcceptFiles(g_state.hWnd, TRUE);
        ::testing::internal::CaptureStderr();
        capturing_ = true;
    }

    void TearDown() override
    {
        if (capturing_) {
            ::testing::internal::GetCapturedStderr();
        }
        if (g_state.hWnd != NULL) {
            DestroyWindow(g_state.hWnd);
        }
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        }
        ResetViewerState();
    }

    std::string Boxes()
    {
        std::string text = ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
        return text;
    }

    std::string Write(const std::string& name, int packages, time_t mtime = 1700000000)
    {
        std::string path = dir_.File(name);
        EXPECT_TRUE(WriteFileBytes(path, BuildSavegame(kLayout, SampleRecords(packages, 3, packages))));
        struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
        EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
        return path;
    }

    std::string Title() { return SDL_GetWindowTitle(SdlWindowOf(g_state.hWnd)); }

    // A drop of these files onto the viewer's window, as the layer makes it.
    HDROP Drop(const std::vector<std::string>& files)
    {
        PushSdlDrop(g_state.hWnd, files);
        HDROP drop = TakeDropMessage();
        EXPECT_NE(drop, nullptr) << "no WM_DROPFILES";
        return drop;
    }

    TempDir dir_;
    bool capturing_ = false;
};

TEST_F(OpenSavegameTest, AnOpenedSavegameIsShownNamedInTheTitleAndFollowed)
{
    std::string path = Write("slot 1.b", 12);
    OpenSavegamePath(path.c_str());
    EXPECT_EQ(Boxes(), "");
    EXPECT_STREQ(g_state.savegamePath, path.c_str());
    EXPECT_EQ(g_state.packages.packageCount, 12);
    EXPECT_EQ(Title(), std::string(HM_VIEWER_TITLE) + " - slot 1.b");

    // The follower's timer runs on the window.
    SDL_Delay(kFollowPeriodMilliseconds + 50);
    MSG msg;
    bool ticked = false;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        ticked = ticked || (msg.message == WM_TIMER && msg.wParam == kFollowTimerId &&
                            msg.hwnd == g_state.hWnd);
    }
    EXPECT_TRUE(ticked);

    // Its ticks, through the window procedure, reload a new save.
    Write("slot 1.b", 30, 1700000100);
    ViewerWndProc(g_state.hWnd, WM_TIMER, kFollowTimerId, 0);
    ViewerWndProc(g_state.hWnd, WM_TIMER, kFollowTimerId, 0);
    EXPECT_EQ(g_state.packages.packageCount, 30);
    EXPECT_EQ(Boxes(), "");
}

TEST_F(OpenSavegameTest, AMissingSavegameShowsTheBoxKeepsTheMarkersAndIsNamed)
{
    OpenSavegamePath(Write("slot1.b", 12).c_str());
    std::string missing = dir_.File("slot2.b");
    OpenSavegamePath(missing.c_str());
    EXPECT_EQ(Boxes(), kOpenErrorLine);
    EXPECT_EQ(g_state.packages.packageCount, 12);
    EXPECT_STREQ(g_state.savegamePath, missing.c_str());
    EXPECT_EQ(Title(), std::string(HM_VIEWER_TITLE) + " - slot2.b");
}

TEST_F(OpenSavegameTest, APathTooLongToHoldIsReportedAsTooLong)
{
    std::string path = Write("slot1.b", 5);
    OpenSavegamePath(path.c_str());
    std::string tooLong = "/" + std::string(MAX_PATH, 'x');
    OpenSavegamePath(tooLong.c_str());
    EXPECT_EQ(Boxes(), kTooLongLine);
    EXPECT_STREQ(g_state.savegamePath, path.c_str());
    EXPECT_EQ(g_state.packages.packageCount, 5);
}

// A drop's path is too long for the viewer to keep: said so, in its words.
TEST_F(OpenSavegameTest, ADroppedPathTooLongIsReportedAsTooLong)
{
    std::string path = Write("slot1.b", 5);
    OpenSavegamePath(path.c_str());
    std::string tooLong = "/" + std::string(MAX_PATH + 40, 'y');
    HDROP drop = Drop({tooLong});
    ViewerWndProc(g_state.hWnd, WM_DROPFILES, (WPARAM)drop, 0);
    EXPECT_EQ(Boxes(), kTooLongLine);
    EXPECT_STREQ(g_state.savegamePath, path.c_str());
    EXPECT_EQ(g_state.packages.packageCount, 5);
}

// On Linux a backslash is part of a file's name, not a folder separator.
TEST_F(OpenSavegameTest, TheTitleNamesTheFileByThePlatformsSeparators)
{
    std::string path = Write("slot\\1.b", 3);
    OpenSavegamePath(path.c_str());
    EXPECT_EQ(Boxes(), "");
    EXPECT_EQ(Title(), std::string(HM_VIEWER_TITLE) + " - slot\\1.b");
}

// The player's mode keeps the savegame it follows and opens it again at the
// next start, quietly: one that is gone since is no reason for a box.
TEST_F(OpenSavegameTest, ThePlayersModeReopensTheSavegameFollowedLast)
{
    TempDir config;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    g_state.player.on = 1;
    std::string path = Write("slot7.b", 9);
    OpenSavegamePath(path.c_str());
    EXPECT_STREQ(g_state.player.lastSavegame, path.c_str());
    ViewerSettings kept;
    LoadViewerSettings(&kept);
    EXPECT_STREQ(kept.lastSavegame, path.c_str());

    // The next start.
    free(g_state.packages.entries);
    g_state.packages.entries = NULL;
    g_state.packages.packageCount = 0;
    g_state.savegamePath[0] = '\0';
    ReopenLastSavegame();
    EXPECT_STREQ(g_state.savegamePath, path.c_str());
    EXPECT_EQ(g_state.packages.packageCount, 9);
    EXPECT_EQ(Title(), std::string(HM_VIEWER_TITLE) + " - slot7.b");

    // Gone: nothing opens, nothing is said.
    free(g_state.packages.entries);
    g_state.packages.entries = NULL;
    g_state.packages.packageCount = 0;
    g_state.savegamePath[0] = '\0';
    unlink(path.c_str());
    ReopenLastSavegame();
    EXPECT_STREQ(g_state.savegamePath, "");
    EXPECT_EQ(g_state.packages.entries, nullptr);
    EXPECT_EQ(Boxes(), "");
    unsetenv("XDG_CONFIG_HOME");
}

// The classic viewer keeps no savegame and writes no settings for it.
TEST_F(OpenSavegameTest, TheClassicViewerKeepsNoSavegame)
{
    TempDir config;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    OpenSavegamePath(Write("slot8.b", 4).c_str());
    EXPECT_STREQ(g_state.player.lastSavegame, "");
    struct stat info;
    EXPECT_NE(stat((config.path() + "/hm-package-viewer/settings.txt").c_str(), &info), 0);
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(OpenSavegameTest, TheFirstDroppedFileIsOpened)
{
    std::string first = Write("first.b", 7);
    std::string second = Write("second.b", 9);
    HDROP drop = Drop({first, second});
    ViewerWndProc(g_state.hWnd, WM_DROPFILES, (WPARAM)drop, 0);
    EXPECT_EQ(Boxes(), "");
    EXPECT_STREQ(g_state.savegamePath, first.c_str());
    EXPECT_EQ(g_state.packages.packageCount, 7);
    EXPECT_EQ(Title(), std::string(HM_VIEWER_TITLE) + " - first.b");
}

TEST_F(OpenSavegameTest, ADroppedFileThatCannotBeOpenedShowsTheBox)
{
    HDROP drop = Drop({dir_.path()});  // a folder
    ViewerWndProc(g_state.hWnd, WM_DROPFILES, (WPARAM)drop, 0);
    EXPECT_EQ(Boxes(), kOpenErrorLine);
    EXPECT_EQ(g_state.packages.entries, nullptr);
}

TEST_F(OpenSavegameTest, WhileADialogIsUpDropsAndChecksWait)
{
    std::string path = Write("slot1.b", 4);
    OpenSavegamePath(path.c_str());
    g_state.dialogUp = 1;
    HDROP drop = Drop({Write("other.b", 8)});
    ViewerWndProc(g_state.hWnd, WM_DROPFILES, (WPARAM)drop, 0);
    Write("slot1.b", 6, 1700000200);
    ViewerWndProc(g_state.hWnd, WM_TIMER, kFollowTimerId, 0);
    ViewerWndProc(g_state.hWnd, WM_TIMER, kFollowTimerId, 0);
    EXPECT_STREQ(g_state.savegamePath, path.c_str());
    EXPECT_EQ(g_state.packages.packageCount, 4);
    g_state.dialogUp = 0;
    ViewerWndProc(g_state.hWnd, WM_TIMER, kFollowTimerId, 0);
    ViewerWndProc(g_state.hWnd, WM_TIMER, kFollowTimerId, 0);
    EXPECT_EQ(g_state.packages.packageCount, 6);
    EXPECT_EQ(Boxes(), "");
}

}  // namespace
