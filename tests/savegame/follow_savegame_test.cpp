// The follower on a real file in a folder of its own, the way the game
// writes its savegames: in place, by rename, a little at a time, deleted,
// recreated. The file's write times come from a stand-in clock, so that
// every write is a change however coarse the file system's clock is, and a
// write can be hidden by giving the old time back.
#include "savegame/follow_savegame.h"

#include <stdio.h>
#include <string.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/viewer_state.h"
#include "savegame/load_savegame.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/savegame_writer/savegame_writer.h"

namespace {

const SampleLayout kLayout = {{12, 0, 40, 8, 3}, 5, 9};

std::vector<SampleRecord> Packages(int count, uint32_t start)
{
    return SampleRecords(count, count / 2, start);
}

class FollowSavegameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetViewerState();
        path_ = dir_.File("slot1.b");
        clock_ = 1700000000;
        ::testing::internal::CaptureStderr();
    }

    void TearDown() override
    {
        // The console form of the reader's box prints on standard error:
        // nothing there means no box was shown.
        std::string boxes = ::testing::internal::GetCapturedStderr();
        if (expectNoBox_) {
            EXPECT_EQ(boxes, "");
        }
        ResetViewerState();
    }

    // Gives the file the next time of the stand-in clock.
    void Stamp(const std::string& file)
    {
        struct timespec times[2];
        clock_ += 3;
        times[0].tv_sec = clock_;
        times[0].tv_nsec = 0;
        times[1] = times[0];
        ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    }

    void WriteInPlace(const std::vector<unsigned char>& bytes)
    {
        FILE* f = fopen(path_.c_str(), "wb");  // truncates, same file
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        fclose(f);
        Stamp(path_);
    }

    void WriteByRename(const std::vector<unsigned char>& bytes)
    {
        std::string temp = dir_.File("slot1.b.tmp");
        ASSERT_TRUE(WriteFileBytes(temp, bytes));
        Stamp(temp);
        ASSERT_EQ(rename(temp.c_str(), path_.c_str()), 0);
    }

    // Opens the savegame as a chosen one: the stamp first, then the read.
    void Open(const std::vector<SampleRecord>& records)
    {
        WriteInPlace(BuildSavegame(kLayout, records));
        strcpy(g_state.savegamePath, path_.c_str());
        StartFollowingSavegame(&g_state.follow, g_state.savegamePath);
        LoadSavegame();
        ExpectShown(records);
    }

    void ExpectShown(const std::vector<SampleRecord>& records)
    {
        std::vector<SampleRecord> packages;
        for (const SampleRecord& r : records) {
            if (r.type == kPackageRecordType) packages.push_back(r);
        }
        ASSERT_EQ(g_state.packages.packageCount, (int)packages.size());
        for (size_t i = 0; i < packages.size(); i++) {
            EXPECT_EQ(memcmp(&g_state.packages.entries[i].x, &packages[i].x, 4), 0) << i;
            EXPECT_EQ(memcmp(&g_state.packages.entries[i].y, &packages[i].y, 4), 0) << i;
            EXPECT_EQ(memcmp(&g_state.packages.entries[i].z, &packages[i].z, 4), 0) << i;
        }
    }

    // Checks until the follower has had `ticks` chances; how many reloads.
    int Ticks(int ticks)
    {
        int reloads = 0;
        for (int i = 0; i < ticks; i++) {
            reloads +=
                FollowSavegame(&g_state.follow, g_state.savegamePath, &g_state.packages, NULL);
        }
        return reloads;
    }

    TempDir dir_;
    std::string path_;
    time_t clock_;
    bool expectNoBox_ = true;
};

TEST_F(FollowSavegameTest, AnUnchangedSavegameIsNeverReadAgain)
{
    const std::vector<SampleRecord> first = Packages(20, 1);
    Open(first);
    const PackageEntry* entries = g_state.packages.entries;
    EXPECT_EQ(Ticks(10), 0);
    // Other bytes under the same size and write time: a read would show
    // them, the stamp does not tell them apart.
    struct stat before;
    ASSERT_EQ(stat(path_.c_str(), &before), 0);
    ASSERT_TRUE(WriteFileBytes(path_, BuildSavegame(kLayout, Packages(20, 99))));
    struct timespec times[2] = {before.st_mtim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
    EXPECT_EQ(Ticks(10), 0);
    EXPECT_EQ(g_state.packages.entries, entries);
    ExpectShown(first);
}

TEST_F(FollowSavegameTest, ARewriteInPlaceIsShownOnceItHasSettled)
{
    Open(Packages(20, 1));
    const std::vector<SampleRecord> next = Packages(15, 2);
    WriteInPlace(BuildSavegame(kLayout, next));
    EXPECT_EQ(Ticks(1), 0) << "the game may still be writing";
    EXPECT_EQ(Ticks(1), 1);
    ExpectShown(next);
    EXPECT_EQ(Ticks(5), 0);
}

TEST_F(FollowSavegameTest, ASavegameRenamedOverTheOldOneIsShown)
{
    Open(Packages(20, 1));
    const std::vector<SampleRecord> next = Packages(3, 7);
    WriteByRename(BuildSavegame(kLayout, next));
    EXPECT_EQ(Ticks(2), 1);
    ExpectShown(next);
}

TEST_F(FollowSavegameTest, AStampThatKeepsChangingIsNotReadUntilItSettles)
{
    const std::vector<SampleRecord> first = Packages(20, 1);
    Open(first);
    WriteInPlace(BuildSavegame(kLayout, Packages(10, 2)));
    EXPECT_EQ(Ticks(1), 0);
    const std::vector<SampleRecord> last = Packages(30, 3);
    WriteInPlace(BuildSavegame(kLayout, last));
    EXPECT_EQ(Ticks(1), 0);
    ExpectShown(first);  // the save in between was never read
    EXPECT_EQ(Ticks(1), 1);
    ExpectShown(last);
}

TEST_F(FollowSavegameTest, AHalfWrittenSavegameKeepsTheMarkersAtEveryOffset)
{
    const std::vector<SampleRecord> first = Packages(20, 1);
    Open(first);
    const std::vector<SampleRecord> next = Packages(25, 4);
    const std::vector<unsigned char> whole = BuildSavegame(kLayout, next);
    const SampleOffsets at = SavegameOffsets(kLayout);
    std::vector<size_t> cuts = {0,
                                1,
                                231,
                                232,
                                at.blockSizeAt[1],
                                at.blockSizeAt[4] + 2,
                                at.block6SizeAt,
                                at.unusedValueAt,
                                at.recordCountAt,
                                at.recordCountAt + 3,
                                at.firstRecordAt,
                                at.firstRecordAt + 87,
                                at.firstRecordAt + 88 * 10,
                                whole.size() - 1};
    for (size_t cut : cuts) {
        SCOPED_TRACE(cut);
        WriteInPlace(std::vector<unsigned char>(whole.begin(), whole.begin() + cut));
        // The writer stalls: the part settles and is read, and refused.
        EXPECT_EQ(Ticks(3), 0);
        ExpectShown(first);
    }
    WriteInPlace(whole);
    EXPECT_EQ(Ticks(2), 1);
    ExpectShown(next);
}

// The savegame goes away for a while, and comes back as the game writes it.
struct GoneCase {
    const char* name;
    bool folder;     // a folder takes its place while it is gone
    bool byRename;   // it comes back by a rename, else written in place
};

class GoneSavegameTest : public FollowSavegameTest,
                         public ::testing::WithParamInterface<GoneCase> {};

TEST_P(GoneSavegameTest, KeepsTheMarkersUntilItIsBack)
{
    const GoneCase& c = GetParam();
    const std::vector<SampleRecord> first = Packages(20, 1);
    Open(first);
    ASSERT_EQ(unlink(path_.c_str()), 0);
    if (c.folder) {
        ASSERT_EQ(mkdir(path_.c_str(), 0700), 0);
    }
    EXPECT_EQ(Ticks(5), 0);
    ExpectShown(first);
    if (c.folder) {
        ASSERT_EQ(rmdir(path_.c_str()), 0);
    }
    const std::vector<SampleRecord> back = Packages(8, 5);
    if (c.byRename) {
        WriteByRename(BuildSavegame(kLayout, back));
    } else {
        WriteInPlace(BuildSavegame(kLayout, back));
    }
    EXPECT_EQ(Ticks(2), 1);
    ExpectShown(back);
}

INSTANTIATE_TEST_SUITE_P(Gone, GoneSavegameTest,
                         ::testing::Values(GoneCase{"Deleted", false, true},
                                           GoneCase{"TurnedIntoAFolder", true, false}),
                         [](const ::testing::TestParamInfo<GoneCase>& info) {
                             return info.param.name;
                         });

TEST_F(FollowSavegameTest, ASavegameThatCouldNotBeOpenedIsLoadedWhenItAppears)
{
    // Chosen before the game first saved: the chosen open shows its box.
    expectNoBox_ = false;
    strcpy(g_state.savegamePath, path_.c_str());
    StartFollowingSavegame(&g_state.follow, g_state.savegamePath);
    LoadSavegame();
    EXPECT_EQ(g_state.packages.packageCount, 0);
    EXPECT_EQ(Ticks(3), 0);
    std::string boxes = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes, "3D View: Error ! : Error opening file !\n");
    ::testing::internal::CaptureStderr();
    const std::vector<SampleRecord> saved = Packages(6, 8);
    WriteByRename(BuildSavegame(kLayout, saved));
    EXPECT_EQ(Ticks(2), 1);
    ExpectShown(saved);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ::testing::internal::CaptureStderr();
}

TEST_F(FollowSavegameTest, NothingIsFollowedBeforeASavegameIsChosen)
{
    EXPECT_EQ(Ticks(3), 0);
    EXPECT_EQ(g_state.packages.entries, nullptr);
}

// A savegame written without read permission for a moment (a save tool that
// sets the permission after writing): the follower tries it on each check
// until it opens, without waiting for the next write. The permission change
// alone leaves the stamp as it was. Root reads every file whatever its
// permission, so the follower runs as an ordinary user in a child.
TEST(FollowPermissionTest, AnUnreadableSaveIsReadWhenThePermissionReturns)
{
    TempDir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
    std::string path = dir.File("slot1.b");
    ChildOutcome outcome = RunInChild(
        [&path]() {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 10;
            fclose(stderr);
            ResetViewerState();
            if (!WriteFileBytes(path, BuildSavegame(kLayout, Packages(3, 1)))) return 11;
            strcpy(g_state.savegamePath, path.c_str());
            StartFollowingSavegame(&g_state.follow, g_state.savegamePath);
            LoadSavegame();
            if (g_state.packages.packageCount != 3) return 12;

            if (!WriteFileBytes(path, BuildSavegame(kLayout, Packages(5, 2)))) return 13;
            struct timespec times[2] = {{1700000100, 0}, {1700000100, 0}};
            if (chmod(path.c_str(), 0) != 0 || utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) {
                return 14;
            }
            int reloads = 0;
            for (int i = 0; i < 4; i++) {
                reloads +=
                FollowSavegame(&g_state.follow, g_state.savegamePath, &g_state.packages, NULL);
            }
            if (reloads != 0 || g_state.packages.packageCount != 3) return 15;
            if (chmod(path.c_str(), 0644) != 0) return 16;
            reloads = FollowSavegame(&g_state.follow, g_state.savegamePath, &g_state.packages, NULL);
            if (reloads != 1 || g_state.packages.packageCount != 5) return 17;
            // Read, it is not read again until it changes.
            reloads = FollowSavegame(&g_state.follow, g_state.savegamePath, &g_state.packages, NULL);
            return reloads == 0 ? 0 : 18;
        },
        60);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.status, 0);
}

TEST(SavegameStampTest, TellsSizeAndWriteTimeAndNoFileForAFolder)
{
    TempDir dir;
    std::string file = dir.File("a.b");
    ASSERT_TRUE(WriteFileBytes(file, std::vector<unsigned char>(5000, 1)));
    struct timespec times[2] = {{1700000000, 123456700}, {1700000000, 123456700}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    SavegameStamp stamp = QuerySavegameStamp(file.c_str());
    EXPECT_EQ(stamp.present, 1);
    EXPECT_EQ(stamp.sizeHigh, 0u);
    EXPECT_EQ(stamp.sizeLow, 5000u);
    // 100-ns ticks since 1601.
    uint64_t ticks = ((uint64_t)stamp.lastWrite.dwHighDateTime << 32) | stamp.lastWrite.dwLowDateTime;
    EXPECT_EQ(ticks, (1700000000ull + 11644473600ull) * 10000000ull + 1234567ull);
    EXPECT_EQ(QuerySavegameStamp(dir.path().c_str()).present, 0);
    EXPECT_EQ(QuerySavegameStamp(dir.File("none.b").c_str()).present, 0);
    EXPECT_EQ(QuerySavegameStamp("").present, 0);
}

}  // namespace
