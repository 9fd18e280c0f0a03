// The viewer's events around a savegame: opening one named on the command
// line or dropped onto the window, a failure to open one (which changes
// nothing), the title that names it, the follower's timer and drops, the
// ghosts, the route and the savegame the player's mode remembers. The
// viewer's window here is a plain window of the layer: none of this needs
// the GL surface.
#include "shell/viewer_events.h"

#include <SDL.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guide/height_filter.h"
#include "settings/settings_store.h"
#include "view/viewer_constants.h"
#include "state/viewer_state.h"
#include "savegame/load_savegame.h"
#include "shell/viewer_messages.h"
#include "platform/sdl/window_internal.h"
#include "shell/viewer_wnd_proc.h"
#include "tests/support/display.h"
#include "tests/support/plain_window.h"
#include "tests/support/sdl_drop.h"
#include "tests/support/temp_dir.h"
#include "tests/support/viewer_work.h"
#include "tools/savegame_writer/savegame_writer.h"

namespace {

const char kOpenErrorLine[] = "3D View: Error ! : Error opening file !\n";
const char kTooLongLine[] = "3D View: Error ! : Path of the savegame is too long !\n";
const SampleLayout kLayout = {{4, 8, 0, 0, 16}, 0, 0};

class ViewerEventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DisplayIsUp());
        ResetViewerState();
        g_state.hWnd = CreatePlainWindow(HM_VIEWER_TITLE);
        ASSERT_NE(g_state.hWnd, nullptr);
        windowForRestart_ = g_state.hWnd;
        DragAcceptFiles(g_state.hWnd, TRUE);
        ::testing::internal::CaptureStderr();
        capturing_ = true;
    }

    void TearDown() override
    {
        WaitForViewerWork();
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

    // The first `count` packages of a savegame of `of` packages: what is
    // left of it after `of - count` were collected.
    std::string WriteLeft(const std::string& name, int count, int of, time_t mtime)
    {
        std::vector<SampleRecord> records;
        for (const SampleRecord& r : SampleRecords(of, 3, of)) {
            if (r.type != 154 || count-- > 0) {
                records.push_back(r);
            }
        }
        std::string path = dir_.File(name);
        EXPECT_TRUE(WriteFileBytes(path, BuildSavegame(kLayout, records)));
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

    // Two ticks of the follower's timer: a settled new save is read.
    void Tick()
    {
        ViewerWndProc(g_state.hWnd, WM_TIMER, kFollowTimerId, 0);
        ViewerWndProc(g_state.hWnd, WM_TIMER, kFollowTimerId, 0);
    }

    TempDir dir_;
    bool capturing_ = false;
    HWND windowForRestart_ = NULL;
};

TEST_F(ViewerEventsTest, AnOpenedSavegameIsShownNamedInTheTitleAndFollowed)
{
    std::string path = Write("slot 1.b", 12);
    ASSERT_TRUE(OpenNamedSavegame(path.c_str()));
    EXPECT_EQ(Boxes(), "");
    EXPECT_STREQ(g_state.followedPath, path.c_str());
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
    Tick();
    EXPECT_EQ(g_state.packages.packageCount, 30);
    EXPECT_EQ(Boxes(), "");
}

// How a savegame can fail to open, and how the user can name it.
enum FailedFile { kMissingFile, kDamagedFile, kFolder, kPathTooLong };
enum NamedBy { kNamedOnCommandLine, kDropped };

struct FailedOpenCase {
    const char* name;
    FailedFile file;
    NamedBy namedBy;
    const char* box;
};

class FailedOpenTest : public ViewerEventsTest,
                       public ::testing::WithParamInterface<FailedOpenCase> {};

// With a savegame followed in the player's mode, its route on and ghosts of
// a pickup showing, a savegame that cannot be read is told in the reader's
// box and changes nothing else: what is shown, followed, titled, planned,
// fading and remembered stays, and the first savegame is still followed.
TEST_P(FailedOpenTest, ChangesNothingButTheBox)
{
    const FailedOpenCase& c = GetParam();
    TempDir config;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    g_state.player.on = 1;
    g_state.player.kept = 1;
    std::string many = Write("many.b", 25);
    ASSERT_TRUE(OpenNamedSavegame(many.c_str()));
    SwitchRoute();
    ASSERT_TRUE(WaitForViewerWork());
    ASSERT_EQ(g_state.route.count, 25);
    WriteLeft("many.b", 24, 25, 1700000100);
    Tick();
    ASSERT_EQ(g_state.packages.packageCount, 24);
    ASSERT_EQ(g_state.pickups.ghosts.packageCount, 1);
    ASSERT_TRUE(WaitForViewerWork());
    std::vector<int> route(g_state.route.order, g_state.route.order + g_state.route.count);
    std::string title = Title();
    ASSERT_EQ(Boxes(), "");

    std::string path;
    switch (c.file) {
    case kMissingFile:
        path = dir_.File("missing.b");
        break;
    case kDamagedFile: {
        path = dir_.File("damaged.b");
        std::vector<unsigned char> bytes = BuildSavegame(kLayout, SampleRecords(5, 3, 5));
        bytes.resize(bytes.size() - 40);
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        break;
    }
    case kFolder:
        path = dir_.path();
        break;
    case kPathTooLong:
        path = "/" + std::string(MAX_PATH + 10, 'x');
        break;
    }
    if (c.namedBy == kDropped) {
        ViewerWndProc(g_state.hWnd, WM_DROPFILES, (WPARAM)Drop({path}), 0);
    } else {
        OpenNamedSavegame(path.c_str());
    }
    EXPECT_EQ(Boxes(), c.box);
    EXPECT_STREQ(g_state.followedPath, many.c_str());
    EXPECT_EQ(Title(), title);
    EXPECT_EQ(g_state.packages.packageCount, 24);
    EXPECT_EQ(g_state.pickups.ghosts.packageCount, 1);
    EXPECT_EQ(g_state.route.planning, nullptr);
    EXPECT_EQ(std::vector<int>(g_state.route.order, g_state.route.order + g_state.route.count),
              route);
    ViewerSettings kept;
    LoadViewerSettings(&kept, NULL);
    EXPECT_STREQ(kept.lastSavegame, many.c_str());
    EXPECT_STREQ(g_state.player.lastSavegame, many.c_str());

    // The first savegame is still the one followed.
    WriteLeft("many.b", 23, 25, 1700000200);
    Tick();
    EXPECT_EQ(g_state.packages.packageCount, 23);
    unsetenv("XDG_CONFIG_HOME");
}

const char kDamagedLine[] = "3D View: Error ! : Savegame is damaged or truncated !\n";

INSTANTIATE_TEST_SUITE_P(
    EveryWayAndFailure, FailedOpenTest,
    ::testing::Values(
        FailedOpenCase{"MissingNamed", kMissingFile, kNamedOnCommandLine, kOpenErrorLine},
        FailedOpenCase{"MissingDropped", kMissingFile, kDropped, kOpenErrorLine},
        FailedOpenCase{"DamagedNamed", kDamagedFile, kNamedOnCommandLine, kDamagedLine},
        FailedOpenCase{"DamagedDropped", kDamagedFile, kDropped, kDamagedLine},
        FailedOpenCase{"FolderDropped", kFolder, kDropped, kOpenErrorLine},
        FailedOpenCase{"TooLongNamed", kPathTooLong, kNamedOnCommandLine, kTooLongLine},
        FailedOpenCase{"TooLongDropped", kPathTooLong, kDropped, kTooLongLine}),
    [](const ::testing::TestParamInfo<FailedOpenCase>& info) { return info.param.name; });

// The ghosts of a pickup start on the clock they fade by, the pass's: a
// second clock read elsewhere would make them start late or early.
TEST_F(ViewerEventsTest, PickupsStartOnThePassesClock)
{
    ASSERT_TRUE(OpenNamedSavegame(Write("first.b", 10).c_str()));
    g_state.clockMs = GetTickCount() + 3600u * 1000u;
    WriteLeft("first.b", 9, 10, 1700000100);
    Tick();
    ASSERT_EQ(g_state.pickups.ghosts.packageCount, 1);
    EXPECT_EQ(g_state.pickups.startMs, g_state.clockMs);
}

// Another savegame shown takes the previous one's ghosts and count away,
// and its route is planned through the new packages.
TEST_F(ViewerEventsTest, AnotherSavegameShownClearsTheGhostsAndPlansItsRoute)
{
    ASSERT_TRUE(OpenNamedSavegame(Write("first.b", 10).c_str()));
    SwitchRoute();
    WriteLeft("first.b", 8, 10, 1700000100);
    Tick();
    ASSERT_EQ(g_state.pickups.ghosts.packageCount, 2);
    ASSERT_TRUE(OpenNamedSavegame(Write("second.b", 6).c_str()));
    EXPECT_EQ(g_state.pickups.ghosts.packageCount, 0);
    EXPECT_EQ(g_state.route.order, nullptr) << "the old list's route must not show";
    ASSERT_TRUE(WaitForViewerWork());
    EXPECT_EQ(g_state.route.count, 6);
    EXPECT_EQ(Boxes(), "");
}

// The panel's account of the savegame: when it was read, that it is gone
// for a while, and every package its saves took since the start, across
// savegames.
TEST_F(ViewerEventsTest, TheSavegamesStateAndTheCollectedSinceTheStartAreKept)
{
    time_t before = time(NULL);
    std::string path = Write("slot.b", 10);
    ASSERT_TRUE(OpenNamedSavegame(path.c_str()));
    EXPECT_GE(g_state.lastReadTime, before);
    EXPECT_EQ(g_state.savegameGone, 0);
    WriteLeft("slot.b", 7, 10, 1700000100);
    Tick();
    EXPECT_EQ(g_state.collectedSinceStart, 3);
    ASSERT_EQ(unlink(path.c_str()), 0);
    ViewerWndProc(g_state.hWnd, WM_TIMER, kFollowTimerId, 0);
    EXPECT_EQ(g_state.savegameGone, 1) << "gone at the first look";
    EXPECT_EQ(g_state.packages.packageCount, 7) << "its markers stay";
    WriteLeft("slot.b", 5, 10, 1700000200);
    Tick();
    EXPECT_EQ(g_state.savegameGone, 0);
    EXPECT_EQ(g_state.packages.packageCount, 5);
    EXPECT_EQ(g_state.collectedSinceStart, 5);
    ASSERT_TRUE(OpenNamedSavegame(Write("other.b", 4).c_str()));
    EXPECT_EQ(g_state.collectedSinceStart, 5) << "another savegame takes nothing away";
}

// 'F' steps through the heights; the route goes through those kept, and
// the choice is remembered.
TEST_F(ViewerEventsTest, TheHeightFilterPlansTheRouteThroughItsHeights)
{
    ASSERT_TRUE(OpenNamedSavegame(Write("slot.b", 30).c_str()));
    SwitchRoute();
    ASSERT_TRUE(WaitForViewerWork());
    ASSERT_EQ(g_state.route.count, 30);
    const int expected[] = {1, 2, 3, 0};
    for (int filter : expected) {
        SwitchHeightFilter();
        EXPECT_EQ(g_state.heightFilter, filter);
        ASSERT_TRUE(WaitForViewerWork());
        int kept = 0;
        for (int i = 0; i < g_state.packages.packageCount; i++) {
            kept += HeightFilterKeeps(filter, g_state.packages.entries[i].z);
        }
        EXPECT_EQ(g_state.route.count, kept) << "filter " << filter;
        for (int i = 0; i < g_state.route.count; i++) {
            const PackageEntry* stop = &g_state.packages.entries[g_state.route.order[i]];
            EXPECT_TRUE(HeightFilterKeeps(filter, stop->z)) << "filter " << filter;
        }
    }
    EXPECT_EQ(Boxes(), "");
}

// On Linux a backslash is part of a file's name, not a folder separator.
TEST_F(ViewerEventsTest, TheTitleNamesTheFileByThePlatformsSeparators)
{
    std::string path = Write("slot\\1.b", 3);
    ASSERT_TRUE(OpenNamedSavegame(path.c_str()));
    EXPECT_EQ(Boxes(), "");
    EXPECT_EQ(Title(), std::string(HM_VIEWER_TITLE) + " - slot\\1.b");
}

// The player's mode keeps the savegame it follows and opens it again at the
// next start, quietly. One that is missing at the start is said in the
// panel and followed until the game writes it.
TEST_F(ViewerEventsTest, ThePlayersModeReopensTheSavegameFollowedLast)
{
    TempDir config;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    g_state.player.on = 1;
    std::string path = Write("slot7.b", 9);
    ASSERT_TRUE(OpenNamedSavegame(path.c_str()));
    EXPECT_STREQ(g_state.player.lastSavegame, path.c_str());
    ViewerSettings kept;
    LoadViewerSettings(&kept, NULL);
    EXPECT_STREQ(kept.lastSavegame, path.c_str());

    // The next start.
    std::string remembered = g_state.player.lastSavegame;
    ResetViewerState();
    g_state.hWnd = windowForRestart_;
    ShowSavegameInTitle(g_state.hWnd, "");
    g_state.player.on = 1;
    snprintf(g_state.player.lastSavegame, sizeof g_state.player.lastSavegame, "%s",
             remembered.c_str());
    ReopenLastSavegame();
    EXPECT_STREQ(g_state.followedPath, path.c_str());
    EXPECT_EQ(g_state.packages.packageCount, 9);
    EXPECT_EQ(g_state.player.lastMissing, 0);
    EXPECT_EQ(Title(), std::string(HM_VIEWER_TITLE) + " - slot7.b");

    // Gone at the next start: nothing is shown and no box, the panel says
    // it is missing, and it shows once the game writes it again.
    ResetViewerState();
    g_state.hWnd = windowForRestart_;
    ShowSavegameInTitle(g_state.hWnd, "");
    g_state.player.on = 1;
    snprintf(g_state.player.lastSavegame, sizeof g_state.player.lastSavegame, "%s",
             remembered.c_str());
    unlink(path.c_str());
    ReopenLastSavegame();
    EXPECT_EQ(g_state.packages.entries, nullptr);
    EXPECT_EQ(g_state.player.lastMissing, 1);
    EXPECT_EQ(Title(), std::string(HM_VIEWER_TITLE));
    EXPECT_EQ(Boxes(), "");
    Write("slot7.b", 4, 1700000300);
    Tick();
    EXPECT_EQ(g_state.packages.packageCount, 4);
    EXPECT_EQ(g_state.player.lastMissing, 0);
    EXPECT_EQ(Title(), std::string(HM_VIEWER_TITLE) + " - slot7.b");
    LoadViewerSettings(&kept, NULL);
    EXPECT_STREQ(kept.lastSavegame, path.c_str());
    unsetenv("XDG_CONFIG_HOME");
}

// The classic viewer keeps no savegame and writes no settings for it.
TEST_F(ViewerEventsTest, TheClassicViewerKeepsNoSavegame)
{
    TempDir config;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    ASSERT_TRUE(OpenNamedSavegame(Write("slot8.b", 4).c_str()));
    EXPECT_STREQ(g_state.player.lastSavegame, "");
    struct stat info;
    EXPECT_NE(stat((config.path() + "/hm-package-viewer/settings.txt").c_str(), &info), 0);
    unsetenv("XDG_CONFIG_HOME");
}

// A mode chosen for one start (--mode) is not written when other settings
// are: only 'M' changes the mode kept for the next start.
TEST_F(ViewerEventsTest, AModeChosenForOneStartIsNotKept)
{
    TempDir config;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    g_state.player.kept = 1;  // remembered
    g_state.player.on = 0;    // --mode classic
    SwitchInfoLayer();
    SwitchInfoLayer();
    ViewerSettings kept;
    LoadViewerSettings(&kept, NULL);
    EXPECT_EQ(kept.playerMode, 1);
    EXPECT_EQ(kept.infoLayer, 0);

    SwitchPlayerMode();  // 'M': on, and kept so
    SwitchPlayerMode();  // 'M' again: off, and kept so
    LoadViewerSettings(&kept, NULL);
    EXPECT_EQ(kept.playerMode, 0);
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(ViewerEventsTest, TheFirstDroppedFileIsOpened)
{
    std::string first = Write("first.b", 7);
    std::string second = Write("second.b", 9);
    HDROP drop = Drop({first, second});
    ViewerWndProc(g_state.hWnd, WM_DROPFILES, (WPARAM)drop, 0);
    EXPECT_EQ(Boxes(), "");
    EXPECT_STREQ(g_state.followedPath, first.c_str());
    EXPECT_EQ(g_state.packages.packageCount, 7);
    EXPECT_EQ(Title(), std::string(HM_VIEWER_TITLE) + " - first.b");
}

TEST_F(ViewerEventsTest, WhileABoxIsUpDropsAndChecksWait)
{
    std::string path = Write("slot1.b", 4);
    ASSERT_TRUE(OpenNamedSavegame(path.c_str()));
    g_state.boxesUp = 1;
    HDROP drop = Drop({Write("other.b", 8)});
    ViewerWndProc(g_state.hWnd, WM_DROPFILES, (WPARAM)drop, 0);
    Write("slot1.b", 6, 1700000200);
    Tick();
    EXPECT_STREQ(g_state.followedPath, path.c_str());
    EXPECT_EQ(g_state.packages.packageCount, 4);
    g_state.boxesUp = 0;
    Tick();
    EXPECT_EQ(g_state.packages.packageCount, 6);
    EXPECT_EQ(Boxes(), "");
}

}  // namespace
