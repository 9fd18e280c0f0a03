// The map follows its file while the viewer runs: the user's own map
// written by the tool shows once its file has settled, a picture that
// cannot be read leaves the map shown, and a map taken away leaves it too
// when no other is found. Drawn off the screen and read back.
#include "shell/map_watch.h"

#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image/user_folder.h"
#include "platform/file_access.h"
#include "state/viewer_state.h"
#include "tests/support/offscreen_frame.h"
#include "tests/support/temp_dir.h"
#include "tools/bmp_writer/bmp_writer.h"

namespace {

class MapWatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        const char* data = getenv("XDG_DATA_HOME");
        savedData_ = data != NULL ? data : "";
        hadData_ = data != NULL;
        ASSERT_TRUE(OpenOffscreenFrame(64, 64));
        // Nowhere a map: an empty working directory and user folder (the
        // test program's own folder holds none).
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        savedCwd_ = cwd;
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        char folder[4096];
        ASSERT_TRUE(MakeUserFolder(folder, sizeof folder));
        char map[4096];
        ASSERT_TRUE(GetUserMapPath(map, sizeof map));
        mapPath_ = map;
    }

    void TearDown() override
    {
        CloseOffscreenFrame();
        EXPECT_EQ(chdir(savedCwd_.c_str()), 0);
        if (hadData_) {
            setenv("XDG_DATA_HOME", savedData_.c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
    }

    void WriteMap(unsigned char r, unsigned char g, unsigned char b)
    {
        RgbPicture picture = MakeRgbPicture(8, 8);
        for (size_t i = 0; i < picture.rgb.size(); i += 3) {
            picture.rgb[i] = r;
            picture.rgb[i + 1] = g;
            picture.rgb[i + 2] = b;
        }
        ASSERT_TRUE(WriteBmp24(mapPath_, picture));
        // Each write a time of its own: two writes within the file system's
        // tick of the clock would otherwise look the same.
        struct timespec times[2] = {{1700000000 + writes_, 0}, {1700000000 + writes_, 0}};
        writes_++;
        ASSERT_EQ(utimensat(AT_FDCWD, mapPath_.c_str(), times, 0), 0);
    }

    // The colour at the middle of the map, at the classic start view.
    std::vector<int> MapColour()
    {
        // The first frame after a change of size is drawn before its
        // projection settles; the second is the one the window shows.
        DrawFramePixels();
        std::vector<unsigned char> p = DrawFramePixels();
        size_t i = ((size_t)32 * 64 + 32) * 3;
        return {p[i], p[i + 1], p[i + 2]};
    }

    TempDir dir_;
    std::string mapPath_;
    std::string savedCwd_;
    std::string savedData_;
    bool hadData_ = false;
    int writes_ = 0;
};

TEST_F(MapWatchTest, TheUsersMapShowsOnceItsFileHasSettled)
{
    StartMapWatch(&g_state.mapWatch, NULL);
    std::vector<int> before = MapColour();
    WriteMap(250, 10, 10);
    EXPECT_FALSE(CheckShownMap(&g_state.mapWatch)) << "a change is seen twice first";
    EXPECT_EQ(MapColour(), before);
    EXPECT_TRUE(CheckShownMap(&g_state.mapWatch));
    std::vector<int> red = MapColour();
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[1], 40);
    EXPECT_FALSE(CheckShownMap(&g_state.mapWatch)) << "loaded once";

    // Another viewer's drop, or the tool again: a new picture.
    WriteMap(10, 10, 250);
    CheckShownMap(&g_state.mapWatch);
    EXPECT_TRUE(CheckShownMap(&g_state.mapWatch));
    EXPECT_GT(MapColour()[2], 200);
}

TEST_F(MapWatchTest, APictureThatCannotBeReadOrNoneAtAllLeavesTheMapShown)
{
    WriteMap(250, 10, 10);
    StartMapWatch(&g_state.mapWatch, NULL);
    CheckShownMap(&g_state.mapWatch);
    CheckShownMap(&g_state.mapWatch);
    std::vector<int> shown = MapColour();

    ::testing::internal::CaptureStderr();
    ASSERT_EQ(ReplaceFileContents(mapPath_.c_str(), "BMnot a picture", 15), kFileWritten);
    CheckShownMap(&g_state.mapWatch);
    EXPECT_FALSE(CheckShownMap(&g_state.mapWatch));
    EXPECT_FALSE(CheckShownMap(&g_state.mapWatch)) << "tried once, until it changes";
    std::string boxes = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(boxes, "") << "the loader says why";
    EXPECT_EQ(MapColour(), shown);

    ASSERT_EQ(unlink(mapPath_.c_str()), 0);
    CheckShownMap(&g_state.mapWatch);
    EXPECT_FALSE(CheckShownMap(&g_state.mapWatch));
    EXPECT_EQ(MapColour(), shown);
}

}  // namespace
