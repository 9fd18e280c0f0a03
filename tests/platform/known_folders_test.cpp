// The user's folders from the XDG variables: an absolute variable is taken,
// an unset, empty or relative one gives the folder in the home directory;
// with CSIDL_FLAG_CREATE missing folders are made private to the user.
// Also the layer's CreateDirectoryA.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32.h"
#include "tests/support/temp_dir.h"

namespace {

// Sets or unsets the variables a case names, and puts them back after.
class KnownFoldersTest : public ::testing::Test {
protected:
    // HOME and both XDG variables are saved together with whether each was set at all. HOME is
    // then pointed at a fresh folder under the test's temporary root, so "~" cases never touch the
    // real home.
    void SetUp() override
    {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const char* value = getenv(name);
            // An unset variable is saved as "", and had_ records false so that it is not mistaken
            // for one set to empty.
            saved_[Index(name)] = value != NULL ? value : "";
            had_[Index(name)] = value != NULL;
        }
        home_ = root_.File("home");
        ASSERT_EQ(mkdir(home_.c_str(), 0755), 0);
        setenv("HOME", home_.c_str(), 1);
    }
    void TearDown() override
    {
        // Restoring runs even after a failed assertion, because gtest calls TearDown after every
        // test. A variable that was absent is unset again, not set to "".
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            if (had_[Index(name)]) {
                setenv(name, saved_[Index(name)].c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }
    static int Index(const std::string& name)
    {
        // This maps the three names onto slots 0, 1 and 2 of saved_ and had_. Any other name also
        // lands on 2, so only these three may be passed.
        return name == "HOME" ? 0 : name == "XDG_DATA_HOME" ? 1 : 2;
    }
    static void Set(const char* name, const char* value)
    {
        // A NULL value unsets the variable, which lets a case tell an unset variable apart from an
        // empty one.
        if (value == NULL) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    }

    TempDir root_;
    std::string home_;
    std::string saved_[3];
    bool had_[3] = {false, false, false};
};

struct FolderCase {
    const char* name;
    int csidl;
    const char* variable;
    const char* value;     // NULL: unset; "@" stands for the test's folder
    const char* expected;  // "~" stands for the home folder, "@" for the test's folder
};

class FolderPathTest : public KnownFoldersTest, public ::testing::WithParamInterface<FolderCase> {};

// Each "~" becomes the home folder and each "@" the test's root, and every other character is
// copied. For example, "@/data" becomes the root path followed by "/data".
std::string Expand(const char* text, const std::string& home, const std::string& root)
{
    std::string out;
    for (const char* c = text; *c != '\0'; c++) {
        if (*c == '~') {
            out += home;
        } else if (*c == '@') {
            out += root;
        } else {
            out += *c;
        }
    }
    return out;
}

TEST_P(FolderPathTest, AnswersFromTheVariableOrTheHomeFolder)
{
    const FolderCase& c = GetParam();
    // For an unset case, value stays "" and Set receives NULL.
    std::string value = c.value != NULL ? Expand(c.value, home_, root_.path()) : "";
    Set(c.variable, c.value != NULL ? value.c_str() : NULL);
    char path[MAX_PATH];
    // CSIDL_FLAG_CREATE is always added, so the answered folder must also exist as a directory
    // afterwards, which the stat below checks.
    ASSERT_EQ(SHGetFolderPathA(NULL, c.csidl | CSIDL_FLAG_CREATE, NULL, SHGFP_TYPE_CURRENT, path),
              S_OK);
    std::string expected = Expand(c.expected, home_, root_.path());
    EXPECT_EQ(path, expected);
    struct stat info;
    ASSERT_EQ(stat(path, &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

// A trailing slash is dropped ("@/d/" gives "@/d"). The relative values "data" and "./conf" fall
// back to the home folder just as unset and empty ones do.
INSTANTIATE_TEST_SUITE_P(
    Variables, FolderPathTest,
    ::testing::Values(
        FolderCase{"data_set", CSIDL_LOCAL_APPDATA, "XDG_DATA_HOME", "@/data", "@/data"},
        FolderCase{"data_unset", CSIDL_LOCAL_APPDATA, "XDG_DATA_HOME", NULL, "~/.local/share"},
        FolderCase{"data_empty", CSIDL_LOCAL_APPDATA, "XDG_DATA_HOME", "", "~/.local/share"},
        FolderCase{"data_relative", CSIDL_LOCAL_APPDATA, "XDG_DATA_HOME", "data",
                   "~/.local/share"},
        FolderCase{"data_trailing_slash", CSIDL_LOCAL_APPDATA, "XDG_DATA_HOME", "@/d/", "@/d"},
        FolderCase{"config_set", CSIDL_APPDATA, "XDG_CONFIG_HOME", "@/conf", "@/conf"},
        FolderCase{"config_unset", CSIDL_APPDATA, "XDG_CONFIG_HOME", NULL, "~/.config"},
        FolderCase{"config_relative", CSIDL_APPDATA, "XDG_CONFIG_HOME", "./conf", "~/.config"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST_F(KnownFoldersTest, CreatingMakesEachMissingFolderPrivateToTheUser)
{
    // Neither a nor a/b exists yet, so creating has to make three levels, and each must end up
    // 0700.
    std::string data = root_.File("a/b/data");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    char path[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathA(NULL, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, NULL, 0, path), S_OK);
    for (const std::string& folder : {root_.File("a"), root_.File("a/b"), data}) {
        struct stat info;
        ASSERT_EQ(stat(folder.c_str(), &info), 0) << folder;
        EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
    }
}

TEST_F(KnownFoldersTest, AnExistingFolderKeepsItsMode)
{
    std::string data = root_.File("shared");
    // The folder exists with 0755 before the call, and creating must leave its mode alone.
    ASSERT_EQ(mkdir(data.c_str(), 0755), 0);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    char path[MAX_PATH];
    ASSERT_EQ(SHGetFolderPathA(NULL, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, NULL, 0, path), S_OK);
    struct stat info;
    ASSERT_EQ(stat(data.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST_F(KnownFoldersTest, WithoutCreatingAMissingFolderIsNamedButNotMade)
{
    std::string data = root_.File("not-yet");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    char path[MAX_PATH];
    // Without the create flag, S_FALSE says the folder does not exist yet, while the path is still
    // written out.
    EXPECT_EQ(SHGetFolderPathA(NULL, CSIDL_LOCAL_APPDATA, NULL, 0, path), S_FALSE);
    EXPECT_EQ(path, data);
    EXPECT_NE(access(data.c_str(), F_OK), 0);
}

TEST_F(KnownFoldersTest, RefusesWhatItCannotAnswer)
{
    char path[MAX_PATH];
    // 0x0005 is not a folder this layer answers, SHGFP_TYPE_DEFAULT is refused, and so is a NULL
    // buffer; all three give E_INVALIDARG.
    EXPECT_EQ(SHGetFolderPathA(NULL, 0x0005 /* CSIDL_PERSONAL */, NULL, 0, path), E_INVALIDARG);
    EXPECT_EQ(SHGetFolderPathA(NULL, CSIDL_APPDATA, NULL, 1 /* SHGFP_TYPE_DEFAULT */, path),
              E_INVALIDARG);
    EXPECT_EQ(SHGetFolderPathA(NULL, CSIDL_APPDATA, NULL, 0, NULL), E_INVALIDARG);

    // "/" plus MAX_PATH characters makes MAX_PATH + 1 characters, which cannot fit in a MAX_PATH
    // buffer with its terminator. The call returns E_FAIL and leaves the path empty.
    std::string tooLong = "/" + std::string(MAX_PATH, 'x');
    setenv("XDG_DATA_HOME", tooLong.c_str(), 1);
    EXPECT_EQ(SHGetFolderPathA(NULL, CSIDL_LOCAL_APPDATA, NULL, 0, path), E_FAIL);
    EXPECT_STREQ(path, "");

    // A file where the folder should be cannot be made a folder.
    std::string file = root_.File("file");
    FILE* f = fopen(file.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    setenv("XDG_DATA_HOME", file.c_str(), 1);
    EXPECT_EQ(SHGetFolderPathA(NULL, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, NULL, 0, path),
              E_FAIL);
}

TEST_F(KnownFoldersTest, AHomeGivenAsARelativePathIsNotTaken)
{
    // XDG_CONFIG_HOME is cleared so the answer has to come from HOME, which is given as a relative
    // path here.
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "relative/home", 1);
    char path[MAX_PATH];
    HRESULT result = SHGetFolderPathA(NULL, CSIDL_APPDATA, NULL, 0, path);
    // The account's own home folder answers, wherever it is.
    ASSERT_TRUE(result == S_OK || result == S_FALSE);
    EXPECT_EQ(path[0], '/');
    EXPECT_EQ(std::string(path).find("relative/home"), std::string::npos);
}

TEST_F(KnownFoldersTest, CreateDirectoryMakesOneFolderAndNamesAnExistingOne)
{
    std::string folder = root_.File("made");
    // A folder made with NULL attributes gets mode 0700, like the folders SHGetFolderPathA
    // creates.
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), NULL));
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // A second call on the same folder fails with ERROR_ALREADY_EXISTS. A missing parent gives
    // ERROR_FILE_NOT_FOUND, because only the last level is made.
    EXPECT_FALSE(CreateDirectoryA(folder.c_str(), NULL));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryA(root_.File("no/parent").c_str(), NULL));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

}  // namespace
