// What the viewer takes from its settings file at the start and what it
// tells the user of it: nothing for a file that reads whole, one note for
// values passed over or a file kept aside, and a file it must leave alone
// is never written afterwards.
#include "shell/remember_settings.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "state/viewer_state.h"
#include "tests/support/temp_dir.h"

namespace {

struct NoteCase {
    const char* name;
    const char* text;
    int readOnly;
    const char* noteHas;  // "" for no note
    int playerMode;
};

class RememberSettingsTest : public ::testing::TestWithParam<NoteCase> {
protected:
    void SetUp() override
    {
        ResetViewerState();
        setenv("XDG_CONFIG_HOME", dir_.path().c_str(), 1);
        folder_ = dir_.File("hm-package-viewer");
        mkdir(folder_.c_str(), 0700);
    }
    void TearDown() override
    {
        unsetenv("XDG_CONFIG_HOME");
        ResetViewerState();
    }

    TempDir dir_;
    std::string folder_;
};

TEST_P(RememberSettingsTest, TellsOnceWhatTheUserShouldKnow)
{
    const NoteCase& c = GetParam();
    std::string file = folder_ + "/settings.txt";
    std::ofstream(file) << c.text;
    if (c.readOnly) {
        chmod(file.c_str(), 0444);
    }
    char note[1024];
    LoadRememberedSettings(note, sizeof note);
    if (c.noteHas[0] == '\0') {
        EXPECT_STREQ(note, "");
    } else {
        EXPECT_NE(std::string(note).find(c.noteHas), std::string::npos) << note;
    }
    EXPECT_EQ(g_state.player.on, c.playerMode);
    EXPECT_EQ(g_state.player.kept, c.playerMode);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RememberSettingsTest,
    ::testing::Values(
        NoteCase{"Whole", "hm-package-viewer settings 1\nplayerMode=1\nend\n", 0, "", 1},
        NoteCase{"HandEdited", "# mine\r\nplayerMode = 1\r\n", 0, "", 1},
        NoteCase{"OneBadValue", "playerMode=1\npinX=nan\npinSet=1\npinY=2\n", 0,
                 "could not be used", 1},
        NoteCase{"NotSettings", "\x89PNG\r\n\x1a\n", 0, "is kept as", 0},
        NoteCase{"ReadOnlyWhole", "playerMode=1\n", 1, "", 1}),
    [](const ::testing::TestParamInfo<NoteCase>& info) { return info.param.name; });

}  // namespace
