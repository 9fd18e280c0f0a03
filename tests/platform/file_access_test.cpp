// Reading and writing whole files: a reader never waits on what is not a
// regular file, a writer either replaces the file completely or leaves it
// as it was, keeps its permissions and respects a read-only mark, a file is
// kept aside without replacing another, and a file is recognised however a
// path reaches it. Also the
// layer's file views: they cost what is asked for and survive a file that
// shrinks.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_access.h"
#include "platform/win32.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_runner.h"

namespace {

void WriteText(const std::string& path, const std::string& text)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
}

// The names in a folder, to see that a failed write leaves nothing behind.
std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    for (struct dirent* e; dir != NULL && (e = readdir(dir)) != NULL;) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    if (dir != NULL) closedir(dir);
    return names;
}

class FileAccessTest : public ::testing::Test {
protected:
    TempDir dir_;
};

TEST_F(FileAccessTest, AReadOpensARegularFileWithItsSize)
{
    std::string path = dir_.File("a.b");
    WriteText(path, "twelve bytes");
    int64_t size = -1;
    FILE* file = OpenFileForReading(path.c_str(), &size);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(size, 12);
    char text[16] = {};
    EXPECT_EQ(fread(text, 1, sizeof text, file), 12u);
    EXPECT_STREQ(text, "twelve bytes");
    fclose(file);
}

// A FIFO without a writer would block a plain open for ever; so would a
// path that is flipped to one after any check of it.
TEST_F(FileAccessTest, AReadRefusesWhatIsNoRegularFileWithoutWaiting)
{
    std::string fifo = dir_.File("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string link = dir_.File("link");
    ASSERT_EQ(symlink(fifo.c_str(), link.c_str()), 0);
    const std::string paths[] = {fifo, link, dir_.path(), "/dev/null", dir_.File("missing")};
    ChildOutcome outcome = RunInChild(
        [&paths]() {
            int opened = 0;
            for (const std::string& path : paths) {
                int64_t size = 0;
                FILE* file = OpenFileForReading(path.c_str(), &size);
                if (file != NULL) {
                    opened++;
                    fclose(file);
                }
            }
            return opened;
        },
        30);
    ASSERT_FALSE(outcome.timedOut) << "an open waited";
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.status, 0);
}

TEST_F(FileAccessTest, AWriteMakesANewFileAndReplacesAnOldOne)
{
    std::string path = dir_.File("out.png");
    ASSERT_EQ(ReplaceFileContents(path.c_str(), "first", 5), kFileWritten);
    EXPECT_EQ(ReadWholeFile(path), "first");
    ASSERT_EQ(ReplaceFileContents(path.c_str(), "second!", 7), kFileWritten);
    EXPECT_EQ(ReadWholeFile(path), "second!");
    EXPECT_EQ(Names(dir_.path()), std::vector<std::string>{"out.png"});
}

// The target is replaced by a rename, so a reader holding the old file
// keeps reading the old contents whole.
TEST_F(FileAccessTest, AReaderOfTheOldFileKeepsItsContents)
{
    std::string path = dir_.File("map.bmp");
    WriteText(path, "old map");
    int64_t size = 0;
    FILE* old = OpenFileForReading(path.c_str(), &size);
    ASSERT_NE(old, nullptr);
    ASSERT_EQ(ReplaceFileContents(path.c_str(), "new map!", 8), kFileWritten);
    char text[16] = {};
    EXPECT_EQ(fread(text, 1, sizeof text, old), 7u);
    EXPECT_STREQ(text, "old map");
    fclose(old);
}

struct WriteRefusal {
    const char* name;
    std::string target;  // FOLDER stands for the test's folder
    FileWriteResult result;
};

void PrintTo(const WriteRefusal& c, std::ostream* os)
{
    *os << c.name;
}

class WriteRefusalTest : public ::testing::TestWithParam<WriteRefusal> {};

// A device, pipe or folder in the target's place would be renamed away,
// not written to; a missing folder cannot take the file.
TEST_P(WriteRefusalTest, IsRefusedAndLeavesNothing)
{
    TempDir dir;
    std::string fifo = dir.File("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string target = GetParam().target;
    if (target.compare(0, 6, "FOLDER") == 0) {
        target = dir.path() + target.substr(6);
    }
    struct stat before;
    bool existed = stat(target.c_str(), &before) == 0;
    EXPECT_EQ(ReplaceFileContents(target.c_str(), "bytes", 5), GetParam().result);
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"pipe"});
    struct stat after;
    if (existed) {
        ASSERT_EQ(stat(target.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, WriteRefusalTest,
    ::testing::Values(WriteRefusal{"FullDevice", "/dev/full", kFileNotRegular},
                      WriteRefusal{"NullDevice", "/dev/null", kFileNotRegular},
                      WriteRefusal{"Fifo", "FOLDER/pipe", kFileNotRegular},
                      WriteRefusal{"Folder", "FOLDER", kFileNotRegular},
                      WriteRefusal{"MissingFolder", "FOLDER/missing/out.png", kFileNoFolder}),
    [](const ::testing::TestParamInfo<WriteRefusal>& info) { return info.param.name; });

// A file size limit (ulimit -f) stands for a disk that fills: the write
// fails part way, the old file stays whole and no temporary is left.
TEST_F(FileAccessTest, ADiskThatFillsLeavesTheOldFileWhole)
{
    std::string path = dir_.File("frame.png");
    WriteText(path, "the old frame");
    std::string dirPath = dir_.path();
    ChildOutcome outcome = RunInChild(
        [&path]() {
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit = {4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            std::vector<char> big(100000, 'x');
            return (int)ReplaceFileContents(path.c_str(), big.data(), big.size());
        },
        30);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.status, (int)kFileDiskFull);
    EXPECT_EQ(ReadWholeFile(path), "the old frame");
    EXPECT_EQ(Names(dirPath), std::vector<std::string>{"frame.png"});
}

mode_t ModeOf(const std::string& path)
{
    struct stat info;
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The new file keeps the mode the user gave the old one; set-ID bits go, as
// a write clears them too. A new file has the usual mode.
TEST_F(FileAccessTest, AWriteKeepsTheTargetsMode)
{
    std::string path = dir_.File("settings.txt");
    const mode_t modes[][2] = {{0600, 0600}, {0640, 0640}, {0755, 0755}, {0604, 0604},
                               {04755, 0755}};
    for (const mode_t* mode : modes) {
        WriteText(path, "old");
        ASSERT_EQ(chmod(path.c_str(), mode[0]), 0);
        ASSERT_EQ(ReplaceFileContents(path.c_str(), "new", 3), kFileWritten);
        EXPECT_EQ(ModeOf(path), mode[1]) << std::oct << mode[0];
        EXPECT_EQ(ReadWholeFile(path), "new");
    }
    mode_t mask = umask(022);
    umask(mask);
    std::string fresh = dir_.File("fresh.png");
    ASSERT_EQ(ReplaceFileContents(fresh.c_str(), "new", 3), kFileWritten);
    EXPECT_EQ(ModeOf(fresh), 0666 & ~mask);
    EXPECT_EQ(Names(dir_.path()).size(), 2u);
}

// Root may give the new file the old one's owner and group, and does; an
// ordinary user's own file keeps theirs.
TEST_F(FileAccessTest, AWriteKeepsTheTargetsOwnerAsFarAsItMay)
{
    std::string path = dir_.File("map.bmp");
    WriteText(path, "old");
    uid_t owner = geteuid() == 0 ? 4242 : geteuid();
    gid_t group = geteuid() == 0 ? 4343 : getegid();
    ASSERT_EQ(chown(path.c_str(), owner, group), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(ReplaceFileContents(path.c_str(), "new", 3), kFileWritten);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, owner);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// No write permission for anyone is the read-only mark, and the program
// keeps it itself: the kernel would let root rename over the file.
TEST_F(FileAccessTest, AReadOnlyTargetIsNeverWritten)
{
    std::string path = dir_.File("frame.png");
    for (mode_t mode : {0444, 0400, 0555}) {
        WriteText(path, "the old frame");
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        EXPECT_EQ(ReplaceFileContents(path.c_str(), "new", 3), kFileReadOnly);
        EXPECT_EQ(ReadWholeFile(path), "the old frame");
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(Names(dir_.path()), std::vector<std::string>{"frame.png"});
        ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    }
    EXPECT_STREQ(FileWriteMessage(kFileReadOnly), "the file is marked read-only");
}

// Kept files are numbered; none is ever replaced, and the file is moved,
// not copied.
TEST_F(FileAccessTest, AFileIsKeptAsideUnderAFreeName)
{
    std::string path = dir_.File("settings.txt");
    char kept[512];
    WriteText(path, "first");
    ASSERT_EQ(KeepFileAside(path.c_str(), "unreadable", kept, sizeof kept), kFileWritten);
    EXPECT_EQ(std::string(kept), path + ".unreadable");
    WriteText(path + ".unreadable-2", "a file of the user's");
    WriteText(path, "second");
    ASSERT_EQ(KeepFileAside(path.c_str(), "unreadable", kept, sizeof kept), kFileWritten);
    EXPECT_EQ(std::string(kept), path + ".unreadable-3");
    EXPECT_EQ(ReadWholeFile(path + ".unreadable"), "first");
    EXPECT_EQ(ReadWholeFile(path + ".unreadable-2"), "a file of the user's");
    EXPECT_EQ(ReadWholeFile(path + ".unreadable-3"), "second");
    struct stat info;
    EXPECT_NE(stat(path.c_str(), &info), 0);
    EXPECT_EQ(KeepFileAside(path.c_str(), "unreadable", kept, sizeof kept), kFileNoFolder);
}

TEST(FileWriteMessageTest, SaysWhyInTheProgramsOwnWords)
{
    EXPECT_STREQ(FileWriteMessage(kFileDiskFull), "the disk is full");
    EXPECT_STREQ(FileWriteMessage(kFileNoFolder), "its folder does not exist");
    EXPECT_STREQ(FileWriteMessage(kFileNotRegular), "not a regular file");
}

TEST_F(FileAccessTest, AFileIsRecognisedHoweverAPathReachesIt)
{
    std::string file = dir_.File("v.b");
    std::string other = dir_.File("w.b");
    WriteText(file, "savegame");
    WriteText(other, "savegame");
    std::string hard = dir_.File("hard.b");
    ASSERT_EQ(link(file.c_str(), hard.c_str()), 0);
    std::string soft = dir_.File("soft.b");
    ASSERT_EQ(symlink(file.c_str(), soft.c_str()), 0);
    std::string dotted = dir_.path() + "/./../" + dir_.path().substr(dir_.path().rfind('/') + 1) +
                         "/v.b";

    EXPECT_TRUE(IsSameFile(file.c_str(), file.c_str()));
    EXPECT_TRUE(IsSameFile(file.c_str(), hard.c_str()));
    EXPECT_TRUE(IsSameFile(soft.c_str(), file.c_str()));
    EXPECT_TRUE(IsSameFile(dotted.c_str(), file.c_str()));
    EXPECT_FALSE(IsSameFile(file.c_str(), other.c_str()));
    EXPECT_FALSE(IsSameFile(file.c_str(), dir_.File("missing").c_str()));
    EXPECT_FALSE(IsSameFile(dir_.File("missing").c_str(), dir_.File("missing2").c_str()));
}

// Views of the layer: exactly what is asked for, copied when the view is
// made; a file that shrinks afterwards changes nothing, one that shrank
// before fails the view instead of faulting its reader.
TEST_F(FileAccessTest, AViewCopiesWhatIsAskedForAndFailsPastTheEnd)
{
    std::string path = dir_.File("p.bmp");
    WriteText(path, std::string(10000, 'a'));
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0,
                              NULL);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE mapping = CreateFileMappingA(file, NULL, PAGE_READONLY, 0, 0, NULL);
    ASSERT_NE(mapping, nullptr);
    const char* start = (const char*)MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 100);
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(truncate(path.c_str(), 10), 0);
    EXPECT_EQ(std::string(start, 100), std::string(100, 'a'));
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 5000), nullptr);
    EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 20000), nullptr);
    EXPECT_TRUE(UnmapViewOfFile(start));
    CloseHandle(mapping);
    CloseHandle(file);
}

}  // namespace
