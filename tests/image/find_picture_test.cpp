/*
 * Tests how the picture search builds its folder list and walks it for a named picture.
 * MakeDataFolders and MakePictureFolders fill a DataFolders, and the first `count` entries are
 * compared as strings against the expected order. LocatePicture runs against a fixture that
 * creates a working, user, installed and own folder in a temporary directory, switches into the
 * working one and points XDG_DATA_HOME at its data folder. FindPicture and LocateProgramPicture
 * are checked against the same user folder, plus the running test binary's own folders. TearDown
 * puts back the working directory and the environment variable.
 */
#include "image/find_picture.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

// One executable path and the folders expected from it, in search order.
struct FoldersCase {
    const char* exePath;
    std::vector<std::string> expected;
};

class MakeDataFoldersTest : public testing::TestWithParam<FoldersCase> {};

TEST_P(MakeDataFoldersTest, DerivesTheFoldersFromTheExecutable)
{
    DataFolders folders;
    MakeDataFolders(GetParam().exePath, &folders);
    // Each `folder` entry is a character array, so this range builds one string per entry and
    // ignores entries past `count`.
    std::vector<std::string> got(folders.folder, folders.folder + folders.count);
    EXPECT_EQ(got, GetParam().expected);
}

// For "/usr/bin/hm-package-viewer", the parent of the program's folder gives "/usr" +
// "/share/hm-package-viewer", followed by the program's folder "/usr/bin". A program at the root
// gives only "/", and a bare name with no separator gives no folders. The Windows case splits on
// backslashes and keeps the space in "HM Viewer".
INSTANTIATE_TEST_SUITE_P(
    Paths, MakeDataFoldersTest,
    testing::Values(
        FoldersCase{"/usr/bin/hm-package-viewer", {"/usr/share/hm-package-viewer", "/usr/bin"}},
        FoldersCase{"/home/p/.local/bin/hm-package-viewer",
                    {"/home/p/.local/share/hm-package-viewer", "/home/p/.local/bin"}},
        FoldersCase{"/work/build/hm-package-viewer",
                    {"/work/share/hm-package-viewer", "/work/build"}},
        FoldersCase{"/opt/hm-package-viewer", {"/share/hm-package-viewer", "/opt"}},
        FoldersCase{"/hm-package-viewer", {"/"}},
        FoldersCase{"C:\\Games\\HM Viewer\\hm-package-viewer.exe",
                    {"C:\\Games\\share\\hm-package-viewer", "C:\\Games\\HM Viewer"}},
        FoldersCase{"hm-package-viewer", {}}));

struct PictureFoldersCase {
    const char* name;
    const char* userFolder;
    const char* exePath;
    std::vector<std::string> expected;
};

class MakePictureFoldersTest : public testing::TestWithParam<PictureFoldersCase> {};

// The user folder, when given, comes before the folders derived from the executable; NULL and ""
// both add nothing, as the second and third cases show.
TEST_P(MakePictureFoldersTest, PutsTheUsersFolderFirst)
{
    DataFolders folders;
    MakePictureFolders(GetParam().userFolder, GetParam().exePath, &folders);
    std::vector<std::string> got(folders.folder, folders.folder + folders.count);
    EXPECT_EQ(got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, MakePictureFoldersTest,
    testing::Values(
        PictureFoldersCase{"installed",
                           "/home/p/.local/share/hm-package-viewer",
                           "/usr/bin/hm-package-viewer",
                           {"/home/p/.local/share/hm-package-viewer",
                            "/usr/share/hm-package-viewer", "/usr/bin"}},
        PictureFoldersCase{"no_user_folder", NULL, "/usr/bin/hm-package-viewer",
                           {"/usr/share/hm-package-viewer", "/usr/bin"}},
        PictureFoldersCase{"empty_user_folder", "", "/work/build/hm-package-viewer",
                           {"/work/share/hm-package-viewer", "/work/build"}},
        PictureFoldersCase{"windows",
                           "C:\\Users\\p\\AppData\\Local\\hm-package-viewer",
                           "C:\\Games\\HM Viewer\\hm-package-viewer.exe",
                           {"C:\\Users\\p\\AppData\\Local\\hm-package-viewer",
                            "C:\\Games\\share\\hm-package-viewer", "C:\\Games\\HM Viewer"}},
        PictureFoldersCase{"user_folder_only", "/data/hm-package-viewer", "hm-package-viewer",
                           {"/data/hm-package-viewer"}}),
    [](const testing::TestParamInfo<PictureFoldersCase>& info) {
        // Test names must be plain identifiers, so each case's name uses underscores.
        return std::string(info.param.name);
    });

// The content is irrelevant; only the file's existence matters. The ASSERT leaves only this
// helper, not the calling test.
void WriteFile(const std::string& path)
{
    FILE* file = fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr) << path;
    fputs("picture", file);
    fclose(file);
}

// A working directory, the user's own folder, an installed data folder and
// the program's own folder, each of which may hold the picture; the test
// runs in the first, with its own XDG_DATA_HOME.
class LocatePictureTest : public testing::Test {
protected:
    // The user folder is data/hm-package-viewer, so with XDG_DATA_HOME set to data, the program's
    // own search derives the same user folder the fixture lists.
    void SetUp() override
    {
        work = root.File("work");
        data = root.File("data");
        user = data + "/hm-package-viewer";
        installed = root.File("share");
        own = root.File("bin");
        for (const std::string& dir : {work, data, user, installed, own}) {
            ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
        }
        // The previous directory is saved for TearDown. Running inside `work` makes a bare
        // "font.bmp" resolve there.
        ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
        ASSERT_EQ(chdir(work.c_str()), 0);
        // Records whether the variable existed at all, so TearDown can unset it rather than leave
        // it set to an empty value.
        const char* old = getenv("XDG_DATA_HOME");
        hadData = old != NULL;
        savedData = old != NULL ? old : "";
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        // The working directory is not among these three folders. Yet a picture in `work` is found
        // as "font.bmp", so LocatePicture tries the bare name before the folders. snprintf cuts a
        // path that is too long to fit the entry.
        folders.count = 3;
        folders.separator = '/';
        snprintf(folders.folder[0], sizeof folders.folder[0], "%s", user.c_str());
        snprintf(folders.folder[1], sizeof folders.folder[1], "%s", installed.c_str());
        snprintf(folders.folder[2], sizeof folders.folder[2], "%s", own.c_str());
    }
    // Restores XDG_DATA_HOME exactly as SetUp found it, then returns to the saved directory, so
    // later tests see neither change.
    void TearDown() override
    {
        if (hadData) {
            setenv("XDG_DATA_HOME", savedData.c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        ASSERT_EQ(chdir(saved), 0);
    }

    // Turns a failed search into the "(nowhere)" marker so it can be compared as a string.
    std::string Locate(const char* name)
    {
        char path[kPicturePathSize];
        return LocatePicture(name, &folders, path, sizeof path) ? path : "(nowhere)";
    }

    TempDir root;
    std::string work, data, user, installed, own;
    DataFolders folders;
    char saved[4096];
    bool hadData = false;
    std::string savedData;
};

struct PlaceCase {
    const char* name;
    bool inWork, inUser, inInstalled, inOwn;
    const char* expected;  // "work", "user", "installed", "own" or "nowhere"
};

class LocatePlacesTest : public LocatePictureTest,
                         public testing::WithParamInterface<PlaceCase> {};

TEST_P(LocatePlacesTest, TakesTheFirstPlaceThatHoldsThePicture)
{
    const PlaceCase& c = GetParam();
    if (c.inWork) WriteFile(work + "/font.bmp");
    if (c.inUser) WriteFile(user + "/font.bmp");
    if (c.inInstalled) WriteFile(installed + "/font.bmp");
    if (c.inOwn) WriteFile(own + "/font.bmp");
    // A picture in the working directory is reported by its bare name; every other place is
    // reported as folder + "/font.bmp".
    std::string expected = std::string(c.expected) == "work"        ? "font.bmp"
                           : std::string(c.expected) == "user"      ? user + "/font.bmp"
                           : std::string(c.expected) == "installed" ? installed + "/font.bmp"
                           : std::string(c.expected) == "own"       ? own + "/font.bmp"
                                                                    : "(nowhere)";
    EXPECT_EQ(Locate("font.bmp"), expected);
    // The running program searches the same user's folder first too.
    char path[kPicturePathSize];
    // LocateProgramPicture derives its installed and own folders from the test binary, not the
    // fixture's. Only the working-directory and user-folder cases can therefore expect the same
    // answer from it.
    if (c.inWork || c.inUser) {
        ASSERT_EQ(LocateProgramPicture("font.bmp", path, sizeof path), 1);
        EXPECT_EQ(std::string(path), expected);
    }
}

// The cases fix the precedence as working directory, then user folder, then installed folder, then
// own folder.
INSTANTIATE_TEST_SUITE_P(
    Places, LocatePlacesTest,
    testing::Values(PlaceCase{"working directory only", true, false, false, false, "work"},
                    PlaceCase{"everywhere", true, true, true, true, "work"},
                    PlaceCase{"user folder only", false, true, false, false, "user"},
                    PlaceCase{"user folder before the others", false, true, true, true, "user"},
                    PlaceCase{"installed only", false, false, true, false, "installed"},
                    PlaceCase{"own folder only", false, false, false, true, "own"},
                    PlaceCase{"installed and own folder", false, false, true, true, "installed"},
                    PlaceCase{"nowhere", false, false, false, false, "nowhere"}),
    [](const testing::TestParamInfo<PlaceCase>& info) {
        // Spaces become underscores, so "user folder only" runs as user_folder_only.
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == ' ') ch = '_';
        }
        return name;
    });

// A directory named like the picture in `work` is passed over, and the search goes on to the real
// file in `own`.
TEST_F(LocatePictureTest, AFolderOfThePicturesNameIsNoPicture)
{
    ASSERT_EQ(mkdir((work + "/HMmap.bmp").c_str(), 0755), 0);
    WriteFile(own + "/HMmap.bmp");
    EXPECT_EQ(Locate("HMmap.bmp"), own + "/HMmap.bmp");
}

// The installed path cannot fit in 8 bytes, so the search reports nothing found instead of a
// truncated path.
TEST_F(LocatePictureTest, APathThatDoesNotFitIsNotTaken)
{
    WriteFile(installed + "/font.bmp");
    char path[8];
    EXPECT_EQ(LocatePicture("font.bmp", &folders, path, sizeof path), 0);
}

// The folders of the running test program: its build folder's parent's
// share/hm-package-viewer, and its own folder.
std::vector<std::string> OwnFolders()
{
    // Uses the Linux /proc/self/exe link. For "/w/build/tests", `own` is "/w/build" and `parent`
    // is "/w", giving "/w/share/hm-package-viewer".
    char exe[4096];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof exe - 1);
    exe[length > 0 ? length : 0] = '\0';
    std::string own(exe, std::string(exe).rfind('/'));
    std::string parent(own, 0, own.rfind('/'));
    return {parent + "/share/hm-package-viewer", own};
}

// The single message lists the working directory, the user folder from XDG_DATA_HOME, and then the
// binary's installed and own folders, one per line.
TEST_F(LocatePictureTest, APictureFoundNowhereIsReportedOnceWithTheFoldersSearched)
{
    char path[kPicturePathSize];
    testing::internal::CaptureStderr();
    int found = FindPicture("no-such-picture.bmp", path, sizeof path);
    std::string boxes = testing::internal::GetCapturedStderr();
    EXPECT_EQ(found, 0);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    std::vector<std::string> own = OwnFolders();
    EXPECT_EQ(boxes, "Error: Failed to open DIB file no-such-picture.bmp.\n"
                     "It is in none of these folders:\n" +
                         std::string(cwd) + "\n" + user + "\n" + own[0] + "\n" + own[1] +
                         "\n");
}

// A picture found in the working directory produces no message, a return of 1 and the bare name as
// the path.
TEST_F(LocatePictureTest, FindPictureTakesTheWorkingDirectorysPictureQuietly)
{
    WriteFile(work + "/font.bmp");
    char path[kPicturePathSize];
    testing::internal::CaptureStderr();
    int found = FindPicture("font.bmp", path, sizeof path);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(found, 1);
    EXPECT_STREQ(path, "font.bmp");
}

}  // namespace
