// The settings file in the user's folder: written, read back, hand edits
// kept through a save, an unreadable file kept beside it, permissions kept
// and a read-only file never written. Each case has a configuration folder
// of its own (XDG_CONFIG_HOME). Read-only is the program's own rule, so the
// cases hold whether they run as root or as an ordinary user.
#include "settings/settings_store.h"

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
    void TearDown() override
    {
        chmod(Folder().c_str(), 0700);
        unsetenv("XDG_CONFIG_HOME");
    }

    std::string Folder() const { return dir_.path() + "/hm-package-viewer"; }
    std::string File() const { return Folder() + "/settings.txt"; }

    void WriteRaw(const std::string& text, const std::string& path = "")
    {
        mkdir(Folder().c_str(), 0700);
        FILE* f = fopen((path.empty() ? File() : path).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }

    static bool Exists(const std::string& path)
    {
        struct stat info;
        return stat(path.c_str(), &info) == 0;
    }

    static mode_t Mode(const std::string& path)
    {
        struct stat info;
        EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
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

    static std::string Message(const SettingsLoad& load)
    {
        char text[1024];
        SettingsLoadMessage(&load, text, sizeof text);
        return text;
    }

    TempDir dir_;
};

TEST_F(SettingsStoreTest, WrittenSettingsReadBackInTheUsersFolder)
{
    ViewerSettings chosen = Chosen();
    char why[512] = "";
    ASSERT_EQ(SaveViewerSettings(&chosen, why, sizeof why), kSettingsSaved) << why;
    ViewerSettings read;
    SettingsLoad load;
    EXPECT_EQ(LoadViewerSettings(&read, &load), kSettingsRead);
    EXPECT_EQ(load.path, File());
    EXPECT_EQ(Message(load), "");
    EXPECT_EQ(read.infoLayer, 1);
    EXPECT_EQ(read.pinSet, 1);
    EXPECT_EQ(memcmp(&read.pinX, &chosen.pinX, sizeof(float)), 0);
    EXPECT_EQ(memcmp(&read.pinY, &chosen.pinY, sizeof(float)), 0);
    EXPECT_EQ(read.keepAbove, 1);
}

TEST_F(SettingsStoreTest, NoFileMeansTheStartValues)
{
    ViewerSettings read = Chosen();
    EXPECT_EQ(LoadViewerSettings(&read, NULL), kSettingsNone);
    EXPECT_EQ(read.infoLayer, 0);
    EXPECT_EQ(read.pinSet, 0);
    EXPECT_EQ(read.keepAbove, 0);
}

// A file edited in a Windows editor: read, and a save keeps the user's
// lines and line endings around the new values.
TEST_F(SettingsStoreTest, ASaveKeepsTheUsersLines)
{
    WriteRaw("# mine\r\nhm-package-viewer settings 1\r\nkeepAbove = 1\r\nzoomStep=4\r\n"
             "infoLayer=7\r\n");
    ViewerSettings read;
    SettingsLoad load;
    EXPECT_EQ(LoadViewerSettings(&read, &load), kSettingsPartlyRead);
    EXPECT_EQ(read.keepAbove, 1);
    EXPECT_EQ(load.passedOver, 1);
    EXPECT_EQ(load.firstPassedOver, 5);
    EXPECT_NE(Message(load).find("line 5"), std::string::npos) << Message(load);

    read.infoLayer = 1;
    char why[512] = "";
    ASSERT_EQ(SaveViewerSettings(&read, why, sizeof why), kSettingsSaved) << why;
    EXPECT_EQ(ReadWholeFile(File()),
              "# mine\r\nhm-package-viewer settings 1\r\nkeepAbove = 1\r\nzoomStep=4\r\n"
              "infoLayer=1\r\npinSet=0\r\npinX=0\r\npinY=0\r\nplayerMode=0\r\n"
              "lastSavegame=\r\nend\r\n");
}

// Every cut of a written file reads what it can and loses nothing: a cut
// inside the first line is no settings file and is kept aside whole.
TEST_F(SettingsStoreTest, EveryCutOfAWrittenFileIsReadOrKept)
{
    ViewerSettings chosen = Chosen();
    char why[512] = "";
    ASSERT_EQ(SaveViewerSettings(&chosen, why, sizeof why), kSettingsSaved) << why;
    std::string whole = ReadWholeFile(File());
    ASSERT_FALSE(whole.empty());
    for (size_t length = 0; length < whole.size(); length++) {
        std::string cut = whole.substr(0, length);
        WriteRaw(cut);
        ViewerSettings read = chosen;
        SettingsLoad load;
        SettingsFound found = LoadViewerSettings(&read, &load);
        if (found == kSettingsKeptAside) {
            EXPECT_LT(length, whole.find('\n')) << length;
            EXPECT_EQ(ReadWholeFile(load.keptAs), cut) << length;
            EXPECT_FALSE(Exists(File()));
            unlink(load.keptAs);
        } else {
            EXPECT_TRUE(found == kSettingsRead || found == kSettingsPartlyRead) << length;
            EXPECT_EQ(ReadWholeFile(File()), cut) << length;
        }
        // The pin comes whole or not at all.
        EXPECT_TRUE(read.pinSet == 0 || (read.pinX == chosen.pinX && read.pinY == chosen.pinY))
            << length;
    }
}

// No text, or another program's: moved aside under a name that says so,
// never over an earlier one, and the next save writes a new file.
TEST_F(SettingsStoreTest, AnUnreadableFileIsKeptBesideIt)
{
    const std::string binary = std::string("\x7f" "ELF\x02\x01\x01\0", 8) + std::string(600, '\xff');
    const std::string other = "[General]\ninfoLayer=1\n";
    WriteRaw(binary);
    ViewerSettings read = Chosen();
    SettingsLoad load;
    EXPECT_EQ(LoadViewerSettings(&read, &load), kSettingsKeptAside);
    EXPECT_EQ(read.infoLayer, 0);
    EXPECT_EQ(load.keptAs, File() + ".unreadable");
    EXPECT_EQ(ReadWholeFile(File() + ".unreadable"), binary);
    EXPECT_FALSE(Exists(File()));
    std::string said = Message(load);
    EXPECT_NE(said.find("not text"), std::string::npos) << said;
    EXPECT_NE(said.find(File() + ".unreadable"), std::string::npos) << said;

    WriteRaw(other);
    EXPECT_EQ(LoadViewerSettings(&read, &load), kSettingsKeptAside);
    EXPECT_EQ(load.keptAs, File() + ".unreadable-2");
    EXPECT_EQ(ReadWholeFile(File() + ".unreadable"), binary);
    EXPECT_EQ(ReadWholeFile(File() + ".unreadable-2"), other);

    ViewerSettings chosen = Chosen();
    char why[512] = "";
    ASSERT_EQ(SaveViewerSettings(&chosen, why, sizeof why), kSettingsSaved) << why;
    EXPECT_EQ(LoadViewerSettings(&read, &load), kSettingsRead);
    EXPECT_EQ(read.keepAbove, 1);
}

// A file that turns unreadable while the viewer runs is kept aside by the
// save itself, which says so.
TEST_F(SettingsStoreTest, ASaveKeepsAnUnreadableFileAsideFirst)
{
    const std::string big(kSettingsTextMax + 1, '#');
    WriteRaw(big);
    ViewerSettings chosen = Chosen();
    char why[512] = "";
    EXPECT_EQ(SaveViewerSettings(&chosen, why, sizeof why), kSettingsSavedKeptAside);
    EXPECT_NE(std::string(why).find(File() + ".unreadable"), std::string::npos) << why;
    EXPECT_EQ(ReadWholeFile(File() + ".unreadable"), big);
    ViewerSettings read;
    EXPECT_EQ(LoadViewerSettings(&read, NULL), kSettingsRead);
    EXPECT_EQ(read.infoLayer, 1);
}

// With every name for a kept file taken, an unreadable file stays where it
// is and nothing is written over it.
TEST_F(SettingsStoreTest, AnUnreadableFileThatCannotBeKeptIsNeverWritten)
{
    WriteRaw("kept\n", File() + ".unreadable");
    for (int n = 2; n <= 99; n++) {
        WriteRaw("kept\n", File() + ".unreadable-" + std::to_string(n));
    }
    const std::string other = "<settings/>\n";
    WriteRaw(other);
    ViewerSettings read;
    SettingsLoad load;
    EXPECT_EQ(LoadViewerSettings(&read, &load), kSettingsUnreadable);
    EXPECT_NE(Message(load).find("leaves the file as it is"), std::string::npos);
    ViewerSettings chosen = Chosen();
    char why[512] = "";
    EXPECT_EQ(SaveViewerSettings(&chosen, why, sizeof why), kSettingsNotSaved);
    EXPECT_NE(std::string(why).find("kept aside"), std::string::npos) << why;
    EXPECT_EQ(ReadWholeFile(File()), other);
    EXPECT_EQ(ReadWholeFile(File() + ".unreadable-99"), "kept\n");
}

// A private file stays private, a shared one shared.
TEST_F(SettingsStoreTest, ASaveKeepsThePermissions)
{
    ViewerSettings chosen = Chosen();
    char why[512] = "";
    for (mode_t mode : {0600, 0640, 0664}) {
        WriteRaw("hm-package-viewer settings 1\n");
        ASSERT_EQ(chmod(File().c_str(), mode), 0);
        ASSERT_EQ(SaveViewerSettings(&chosen, why, sizeof why), kSettingsSaved) << why;
        EXPECT_EQ(Mode(File()), mode);
        EXPECT_NE(ReadWholeFile(File()).find("keepAbove=1"), std::string::npos);
    }
}

// 0444 (and 0400) are refused by the program, which root's writes would
// otherwise pass: read, never written, said.
TEST_F(SettingsStoreTest, AReadOnlyFileIsReadAndNeverWritten)
{
    const std::string text = "hm-package-viewer settings 1\nkeepAbove=1\n";
    for (mode_t mode : {0444, 0400}) {
        WriteRaw(text);
        ASSERT_EQ(chmod(File().c_str(), mode), 0);
        ViewerSettings read;
        SettingsLoad load;
        EXPECT_EQ(LoadViewerSettings(&read, &load), kSettingsReadOnly);
        EXPECT_EQ(read.keepAbove, 1);
        EXPECT_NE(Message(load).find("read-only"), std::string::npos) << Message(load);

        read.infoLayer = 1;
        char why[512] = "";
        EXPECT_EQ(SaveViewerSettings(&read, why, sizeof why), kSettingsNotSaved);
        EXPECT_NE(std::string(why).find("read-only"), std::string::npos) << why;
        EXPECT_EQ(ReadWholeFile(File()), text);
        EXPECT_EQ(Mode(File()), mode);
        chmod(File().c_str(), 0600);
        unlink(File().c_str());
    }
}

// An unreadable file marked read-only is not even moved aside.
TEST_F(SettingsStoreTest, AReadOnlyUnreadableFileStaysWhereItIs)
{
    WriteRaw("[General]\n");
    ASSERT_EQ(chmod(File().c_str(), 0444), 0);
    ViewerSettings read;
    SettingsLoad load;
    EXPECT_EQ(LoadViewerSettings(&read, &load), kSettingsReadOnly);
    EXPECT_NE(Message(load).find("could not be read"), std::string::npos) << Message(load);
    EXPECT_EQ(ReadWholeFile(File()), "[General]\n");
    EXPECT_FALSE(Exists(File() + ".unreadable"));
}

// A folder the user may not write: the save is refused by the system with
// its reason, and the file stays. Root may write it, and then does.
TEST_F(SettingsStoreTest, AFolderThatRefusesTheWriteLeavesTheFile)
{
    const std::string text = "hm-package-viewer settings 1\nkeepAbove=1\n";
    WriteRaw(text);
    ASSERT_EQ(chmod(Folder().c_str(), 0555), 0);
    bool refused = access(Folder().c_str(), W_OK) != 0;
    ViewerSettings chosen = Chosen();
    char why[512] = "";
    SettingsSaved saved = SaveViewerSettings(&chosen, why, sizeof why);
    if (refused) {
        EXPECT_EQ(saved, kSettingsNotSaved);
        EXPECT_NE(std::string(why).find("not allowed"), std::string::npos) << why;
        EXPECT_EQ(ReadWholeFile(File()), text);
    } else {
        EXPECT_EQ(saved, kSettingsSaved) << why;
        EXPECT_NE(ReadWholeFile(File()).find("infoLayer=1"), std::string::npos);
    }
}

// A folder in the file's place: start values, and never written.
TEST_F(SettingsStoreTest, AFolderInTheFilesPlaceIsLeftAlone)
{
    ASSERT_EQ(mkdir(Folder().c_str(), 0700), 0);
    ASSERT_EQ(mkdir(File().c_str(), 0700), 0);
    ViewerSettings read = Chosen();
    SettingsLoad load;
    EXPECT_EQ(LoadViewerSettings(&read, &load), kSettingsUnreadable);
    EXPECT_EQ(read.pinSet, 0);
    ViewerSettings chosen = Chosen();
    char why[512] = "";
    EXPECT_EQ(SaveViewerSettings(&chosen, why, sizeof why), kSettingsNotSaved);
    EXPECT_NE(std::string(why).find("not a regular file"), std::string::npos) << why;
    struct stat info;
    ASSERT_EQ(stat(File().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
}

}  // namespace
