// The reader against files made to hurt it: a path flipped between a
// savegame and a FIFO while it opens, and files of gigabytes that cost no
// disk. It must never wait, and its memory must follow the packages it
// keeps, not the file's size.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "savegame/load_savegame.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tools/savegame_writer/savegame_writer.h"

namespace {

const SampleLayout kLayout = {{0, 0, 0, 0, 0}, 0, 0};
const int kFirstRecordAt = 264;  // with all five blocks empty

// A savegame of `bytes` bytes, all but its header a hole: its records are
// zeros, none of them a package, except `packages` written at the front.
void WriteSparseSavegame(const std::string& path, int64_t bytes, int packages)
{
    std::vector<SampleRecord> records;
    for (int i = 0; i < packages; i++) {
        records.push_back({154, (float)i, (float)-i, 12.0f});
    }
    int32_t count = (int32_t)((bytes - kFirstRecordAt) / kSavegameRecordSize);
    ASSERT_TRUE(WriteFileBytes(path, BuildSavegameWithCount(kLayout, records, count)));
    ASSERT_EQ(truncate(path.c_str(), (off_t)bytes), 0);
}

// Reads `path` in a child and returns the outcome: status 0 for a read,
// 1 + the failure otherwise; the child's peak memory.
ChildOutcome ReadInChild(const std::string& path, int* packages)
{
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    ChildOutcome outcome = RunInChild(
        [&path, &fds]() {
            PackageList list;
            SavegameReadResult result = ReadSavegame(path.c_str(), &list);
            int count = result == kSavegameRead ? list.packageCount : -1;
            if (write(fds[1], &count, sizeof count) != (ssize_t)sizeof count) return 99;
            return result == kSavegameRead ? 0 : 1 + (int)result;
        },
        60);
    *packages = -2;
    if (read(fds[0], packages, sizeof *packages) != (ssize_t)sizeof *packages) *packages = -2;
    close(fds[0]);
    close(fds[1]);
    return outcome;
}

// The memory a child needs to read a small savegame, to compare with.
long BaselineKilobytes(const TempDir& dir)
{
    std::string small = dir.File("small.b");
    WriteSparseSavegame(small, 4096, 3);
    int packages = 0;
    return ReadInChild(small, &packages).peakKilobytes;
}

TEST(HostileSavegameTest, ASparseFileOfGigabytesIsRefusedWithoutReadingIt)
{
    TempDir dir;
    std::string huge = dir.File("huge.b");
    WriteSparseSavegame(huge, (int64_t)4 << 30, 5);
    long baseline = BaselineKilobytes(dir);
    int packages = 0;
    ChildOutcome outcome = ReadInChild(huge, &packages);
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 1 + (int)kSavegameDamaged);
    // Generously: 16 MB above what a tiny savegame costs.
    EXPECT_LT(outcome.peakKilobytes, baseline + 16 * 1024);
}

// Just under the size limit a file is read, a piece at a time: the memory
// follows the few packages kept, not the 60 MB of records.
TEST(HostileSavegameTest, ALargeSavegameIsReadWithMemoryForItsPackagesOnly)
{
    TempDir dir;
    std::string large = dir.File("large.b");
    WriteSparseSavegame(large, kMaxSavegameBytes, 7);
    long baseline = BaselineKilobytes(dir);
    int packages = 0;
    ChildOutcome outcome = ReadInChild(large, &packages);
    ASSERT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(packages, 7);
    EXPECT_LT(outcome.peakKilobytes, baseline + 8 * 1024);
}

TEST(HostileSavegameTest, OneByteOverTheLimitIsDamaged)
{
    TempDir dir;
    std::string over = dir.File("over.b");
    WriteSparseSavegame(over, kMaxSavegameBytes + 1, 1);
    PackageList list;
    EXPECT_EQ(ReadSavegame(over.c_str(), &list), kSavegameDamaged);
}

// A save tool that flips a link between a savegame and a FIFO: each open
// sees one or the other, and neither may make the reader wait. A hang is
// the fault, so the reads run in a child with a generous time bound.
TEST(HostileSavegameTest, APathFlippedToAFifoNeverMakesTheReaderWait)
{
    TempDir dir;
    std::string savegame = dir.File("real.b");
    ASSERT_TRUE(WriteFileBytes(savegame, BuildSavegame(kLayout, SampleRecords(4, 2, 9))));
    std::string fifo = dir.File("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string link = dir.File("slot.b");
    std::string other = dir.File("slot.b.other");
    ASSERT_EQ(symlink(savegame.c_str(), link.c_str()), 0);
    ASSERT_EQ(symlink(fifo.c_str(), other.c_str()), 0);

    ChildOutcome outcome = RunInChild(
        [&]() {
            std::atomic<bool> done(false);
            // One atomic exchange of the two links per flip, as fast as
            // the kernel allows, so that flips land between any two calls
            // of the reader.
            std::thread flipper([&]() {
                while (!done.load()) {
                    renameat2(AT_FDCWD, link.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
                }
            });
            int read = 0;
            int refused = 0;
            for (int i = 0; i < 20000; i++) {
                PackageList list;
                SavegameReadResult result = ReadSavegame(link.c_str(), &list);
                if (result == kSavegameRead) {
                    read++;
                    free(list.entries);
                } else if (result == kSavegameOpenFailed) {
                    refused++;
                }
            }
            done.store(true);
            flipper.join();
            // Both sides must have been met for the test to mean anything.
            return read > 0 && refused > 0 ? 0 : 1;
        },
        60);
    ASSERT_FALSE(outcome.timedOut) << "the reader waited on the FIFO";
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.status, 0) << "the flips were not both seen";
}

}  // namespace
