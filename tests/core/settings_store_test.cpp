// The settings file in the user's folder: written, read back, and start
// values whenever it is missing or damaged. Each case has a configuration
// folder of its own (XDG_CONFIG_HOME).
#include "core/settings_store.h"

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/tool_runner.h"

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    std::string File() const { return dir_.path() + "/hm-package-viewer/settings.txt"; }

    void WriteRaw(const std::string& text)
    {
        mkdir((dir_.path() + "/hm-package-viewer").c_str(), 0700);
        FILE* f = fopen(File().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }

    static ViewerSettings Chosen()
    {
        ViewerSettings s;
        ResetSettings(&s);
        s.infoLayer = 1;
        s.pinSet = 1;
        s.pinX = -250.5f;
        s.pinY = 1e-7f;
        s.keepAbove = 1;
        return s;
    }

    TempDir dir_;
};

TEST_F(SettingsStoreTest, WrittenSettingsReadBackInTheUsersFolder)
{
    ViewerSettings chosen = Chosen();
    char why[256] = "";
    ASSERT_TRUE(SaveViewerSettings(&chosen, why, sizeof why)) << why;
    struct stat info;
    ASSERT_EQ(stat(File().c_str(), &info), 0);
    ViewerSettings read;
    LoadViewerSettings(&read);
    EXPECT_EQ(read.infoLayer, 1);
    EXPECT_EQ(read.pinSet, 1);
    EXPECT_EQ(memcmp(&read.pinX, &chosen.pinX, sizeof(float)), 0);
    EXPECT_EQ(memcmp(&read.pinY, &chosen.pinY, sizeof(float)), 0);
    EXPECT_EQ(read.keepAbove, 1);
}

TEST_F(SettingsStoreTest, NoFileMeansTheStartValues)
{
    ViewerSettings read = Chosen();
    LoadViewerSettings(&read);
    EXPECT_EQ(read.infoLayer, 0);
    EXPECT_EQ(read.pinSet, 0);
    EXPECT_EQ(read.keepAbove, 0);
}

// Every truncation of a written file, garbage, and a folder in the file's
// place: the start values, never a mix.
TEST_F(SettingsStoreTest, ADamagedFileMeansTheStartValues)
{
    ViewerSettings chosen = Chosen();
    char why[256] = "";
    ASSERT_TRUE(SaveViewerSettings(&chosen, why, sizeof why)) << why;
    std::string whole = ReadWholeFile(File());
    ASSERT_FALSE(whole.empty());
    for (size_t length = 0; length < whole.size(); length++) {
        WriteRaw(whole.substr(0, length));
        ViewerSettings read = chosen;
        LoadViewerSettings(&read);
        ASSERT_EQ(read.infoLayer, 0) << length;
        ASSERT_EQ(read.pinSet, 0) << length;
        ASSERT_EQ(read.keepAbove, 0) << length;
    }
    WriteRaw(std::string("\x7f" "ELF\x02\x01\x01", 7) + std::string(600, '\xff'));
    ViewerSettings read = chosen;
    LoadViewerSettings(&read);
    EXPECT_EQ(read.infoLayer, 0);

    unlink(File().c_str());
    ASSERT_EQ(mkdir(File().c_str(), 0700), 0);
    read = chosen;
    LoadViewerSettings(&read);
    EXPECT_EQ(read.pinSet, 0);
    // And writing over a folder fails with a reason, the folder untouched.
    EXPECT_FALSE(SaveViewerSettings(&chosen, why, sizeof why));
    EXPECT_NE(std::string(why).find("not a regular file"), std::string::npos) << why;
}

}  // namespace
