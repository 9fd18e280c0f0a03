/*
 * Tests the savegame dialog against a shell script put on a PATH that holds only a temporary bin
 * folder, so the dialog finds whichever chooser name a test installed, or none. Each test writes
 * the script's answer and exit status to files and calls Choose, which captures stderr while the
 * dialog writes into g_state.savegamePath. The test then checks the arguments the script logged
 * and the global viewer state. SetUp and TearDown both reset that state and TearDown restores
 * PATH, so no case sees another's savegame.
 */
#include "shell/choose_savegame.h"

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "state/viewer_state.h"
#include "tests/support/temp_dir.h"
#include "tools/savegame_writer/savegame_writer.h"

namespace {

// The whole of stderr in the missing-file case must equal this one line, so no other box may
// print.
const char kOpenErrorLine[] = "3D View: Error ! : Error opening file !\n";

std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A stand-in for the desktop's chooser on PATH: it writes each argument on
// a line of args.txt, then prints answer.txt and exits with the status in
// status.txt, as the real one does for a choice (0) or a cancel (1).
class ChooseSavegameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetViewerState();
        const char* path = getenv("PATH");
        // PATH may be unset; an empty string is kept so TearDown still has a value to put back,
        // though that leaves PATH set but empty.
        oldPath_ = path != NULL ? path : "";
        bin_ = dir_.File("bin");
        mkdir(bin_.c_str(), 0700);
        // Replacing PATH rather than adding to it hides any chooser installed on the machine,
        // which is what lets the no-chooser case run anywhere.
        setenv("PATH", bin_.c_str(), 1);
    }

    void TearDown() override
    {
        setenv("PATH", oldPath_.c_str(), 1);
        ResetViewerState();
    }

    void InstallChooser(const std::string& name)
    {
        std::string script = bin_ + "/" + name;
        std::ofstream out(script);
        // Besides logging, the script falls back to exit status 1, a cancel, when no status.txt
        // has been written.
        out << "#!/bin/sh\n"
            << "d='" << dir_.path() << "'\n"
            << ": > \"$d/args.txt\"\n"
            << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$d/args.txt\"; done\n"
            // Builtins only: PATH holds nothing but this folder.
            << "[ -f \"$d/answer.txt\" ] && while IFS= read -r l; do printf '%s\\n' \"$l\"; "
               "done < \"$d/answer.txt\"\n"
            << "s=1; [ -f \"$d/status.txt\" ] && read -r s < \"$d/status.txt\"\n"
            << "exit $s\n";
        out.close();
        // Without the execute bit the dialog could not run the script by name.
        chmod(script.c_str(), 0700);
    }

    void Answer(const std::string& path, int status)
    {
        // Each temporary stream is flushed and closed at the end of its statement, so both files
        // are complete before Choose runs the script.
        std::ofstream(dir_.File("answer.txt")) << path << "\n";
        std::ofstream(dir_.File("status.txt")) << status << "\n";
    }

    std::vector<std::string> Arguments()
    {
        std::vector<std::string> args;
        std::istringstream in(ReadText(dir_.File("args.txt")));
        std::string line;
        while (std::getline(in, line)) {
            args.push_back(line);
        }
        return args;
    }

    std::string Savegame(const std::string& name, int packages)
    {
        std::string path = dir_.File(name);
        SampleLayout layout = {{4, 0, 8, 0, 2}, 0, 0};
        // A real savegame file is written, so a choice is read at once and its package count
        // checked.
        EXPECT_TRUE(WriteFileBytes(path, BuildSavegame(layout, SampleRecords(packages, 3, 1))));
        return path;
    }

    // Runs the dialog; returns its result and what its boxes printed.
    int Choose(std::string* boxes = nullptr)
    {
        ::testing::internal::CaptureStderr();
        // Returns 1 when a choice was taken and 0 for a cancel, a failure or no chooser, as the
        // cases below expect.
        int result = ChooseSavegame(g_state.savegamePath);
        std::string err = ::testing::internal::GetCapturedStderr();
        if (boxes != nullptr) {
            *boxes = err;
        }
        return result;
    }

    TempDir dir_;
    std::string bin_;
    std::string oldPath_;
};

TEST_F(ChooseSavegameTest, AsksTheChooserForSavegamesWithTheTitle)
{
    InstallChooser("zenity");
    Answer("", 1);
    Choose();
    EXPECT_EQ(Arguments(), (std::vector<std::string>{
                               "--file-selection",
                               "--title=Open a File",
                               "--file-filter=Hollowmarrane Savegames | *.b",
                           }));
}

TEST_F(ChooseSavegameTest, FallsBackToKdialog)
{
    InstallChooser("kdialog");
    Answer("", 1);
    Choose();
    EXPECT_EQ(Arguments(), (std::vector<std::string>{
                               "--getopenfilename",
                               ".",
                               "*.b|Hollowmarrane Savegames",
                               "--title",
                               "Open a File",
                           }));
}

TEST_F(ChooseSavegameTest, ACancelChangesNothing)
{
    InstallChooser("zenity");
    Answer(Savegame("first.b", 5), 0);
    // ASSERT here so the pointer saved below belongs to a completed load.
    ASSERT_EQ(Choose(), 1);
    std::string firstPath = g_state.savegamePath;
    PackageEntry* firstEntries = g_state.packages.entries;

    Answer(Savegame("second.b", 9), 1);
    EXPECT_EQ(Choose(), 0);
    EXPECT_EQ(std::string(g_state.savegamePath), firstPath);
    // The same pointer shows the cancel neither freed nor reloaded the package table.
    EXPECT_EQ(g_state.packages.entries, firstEntries);
    EXPECT_EQ(g_state.packages.packageCount, 5);
}

TEST_F(ChooseSavegameTest, AChoiceIsReadAtOnceAndCanBeReopened)
{
    InstallChooser("zenity");
    std::string first = Savegame("first.b", 5);
    Answer(first, 0);
    EXPECT_EQ(Choose(), 1);
    EXPECT_EQ(std::string(g_state.savegamePath), first);
    EXPECT_EQ(g_state.packages.packageCount, 5);

    std::string second = Savegame("second.b", 12);
    Answer(second, 0);
    EXPECT_EQ(Choose(), 1);
    EXPECT_EQ(std::string(g_state.savegamePath), second);
    EXPECT_EQ(g_state.packages.packageCount, 12);
}

TEST_F(ChooseSavegameTest, AMissingFileIsAcceptedAndReportedByTheReader)
{
    InstallChooser("zenity");
    Answer(Savegame("first.b", 5), 0);
    Choose();
    std::string missing = dir_.File("missing.b");
    Answer(missing, 0);
    std::string boxes;
    EXPECT_EQ(Choose(&boxes), 1);
    EXPECT_EQ(boxes, kOpenErrorLine);
    EXPECT_EQ(std::string(g_state.savegamePath), missing);
    EXPECT_EQ(g_state.packages.packageCount, 5);
    // The choice that failed is not followed: the savegame shown still is.
    EXPECT_EQ(std::string(g_state.followedPath), dir_.File("first.b"));
}

TEST_F(ChooseSavegameTest, APathLongerThanTheBufferIsAFailureNotACut)
{
    InstallChooser("zenity");
    // The path is 303 characters, one slash, 300 letters and ".b", longer than the buffer.
    Answer("/" + std::string(300, 'x') + ".b", 0);
    // A known earlier value makes a cut or overwritten path visible.
    strcpy(g_state.savegamePath, "/kept.b");
    EXPECT_EQ(Choose(), 0);
    EXPECT_STREQ(g_state.savegamePath, "/kept.b");
}

TEST_F(ChooseSavegameTest, WithoutAChooserTheUserIsToldWhatToInstall)
{
    std::string boxes;
    // No script was installed and PATH holds nothing else, so neither zenity nor kdialog is found.
    EXPECT_EQ(Choose(&boxes), 0);
    EXPECT_NE(boxes.find("Open a File: "), std::string::npos) << boxes;
    EXPECT_NE(boxes.find("install zenity"), std::string::npos) << boxes;
}

}  // namespace
