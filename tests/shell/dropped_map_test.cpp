// A picture dropped onto the viewer's real window (with its GL surface):
// it becomes the map at once, read back from the texture and from the
// drawn frame, and is saved as the user's own map; a broken one gives one
// box and leaves the map as it was; a savegame dropped still opens as one.
#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "state/viewer_state.h"
#include "render/render.h"
#include "shell/viewer_events.h"
#include "shell/viewer_wnd_proc.h"
#include "tests/image/picture_files.h"
#include "tests/support/display.h"
#include "tests/support/sdl_drop.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_runner.h"
#include "tests/support/viewer_work.h"
#include "tools/savegame_writer/savegame_writer.h"
#include "tests/support/viewer_window.h"

namespace {

// Four quadrants of a square picture, top-left, top-right, bottom-left,
// bottom-right.
const Rgb kQuadrants[4] = {{220, 30, 30}, {30, 200, 30}, {30, 30, 220}, {230, 230, 40}};

TestPicture Quadrants(int side)
{
    TestPicture picture = MakePicture(side, side, kQuadrants[0]);
    FillRect(&picture, side / 2, 0, side / 2, side / 2, kQuadrants[1]);
    FillRect(&picture, 0, side / 2, side / 2, side / 2, kQuadrants[2]);
    FillRect(&picture, side / 2, side / 2, side / 2, side / 2, kQuadrants[3]);
    return picture;
}

class DroppedMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DisplayIsUp());
        const char* data = getenv("XDG_DATA_HOME");
        hadData_ = data != NULL;
        savedData_ = data != NULL ? data : "";
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        userMap_ = dir_.File("data/hm-package-viewer/HMmap.bmp");
        // Made in the build directory, beside the viewer's own pictures.
        ASSERT_NE(OpenViewerWindow(0, 0, 640, 480), nullptr);
        ::testing::internal::CaptureStderr();
        capturing_ = true;
    }
    void TearDown() override
    {
        if (capturing_) {
            ::testing::internal::GetCapturedStderr();
        }
        CloseViewerWindow();
        if (hadData_) {
            setenv("XDG_DATA_HOME", savedData_.c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
    }

    std::string Boxes()
    {
        std::string text = ::testing::internal::GetCapturedStderr();
        ::testing::internal::CaptureStderr();
        return text;
    }

    // A drop of one file onto the window, as the layer makes it, handed to
    // the window procedure.
    void DropFile(const std::string& file)
    {
        PushSdlDrop(g_state.hWnd, {file});
        HDROP drop = TakeDropMessage();
        ASSERT_NE(drop, nullptr) << "no WM_DROPFILES";
        ViewerWndProc(g_state.hWnd, WM_DROPFILES, (WPARAM)drop, 0);
        // The picture is decoded off the window's thread.
        EXPECT_TRUE(WaitForViewerWork());
    }

    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::string path = dir_.File(name);
        EXPECT_TRUE(WritePictureFile(path, bytes));
        return path;
    }

    // The map texture's pixels, bottom row first.
    static std::vector<uint8_t> MapTexels(int* side)
    {
        glBindTexture(GL_TEXTURE_2D, g_state.mapTexture);
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        *side = width;
        std::vector<uint8_t> texels((size_t)width * width * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }

    // A pixel of the drawn frame, window coordinates from the top.
    static Rgb FramePixel(int x, int y)
    {
        unsigned char p[3] = {0, 0, 0};
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, g_state.clientHeight - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }

    TempDir dir_;
    std::string userMap_;
    bool capturing_ = false;
    bool hadData_ = false;
    std::string savedData_;
};

bool Near(Rgb a, Rgb b, int tolerance)
{
    return abs(a.r - b.r) <= tolerance && abs(a.g - b.g) <= tolerance &&
           abs(a.b - b.b) <= tolerance;
}

TEST_F(DroppedMapTest, APictureBecomesTheMapAtOnceAndIsSavedForTheNextStart)
{
    GLuint before = g_state.mapTexture;
    DropFile(Write("world.png", EncodePicture(Quadrants(512), kTestPng)));
    EXPECT_EQ(Boxes(), "");
    EXPECT_NE(g_state.mapTexture, before);
    EXPECT_FALSE(glIsTexture(before)) << "the old map's texture is left behind";

    int side = 0;
    std::vector<uint8_t> texels = MapTexels(&side);
    ASSERT_EQ(side, 2048);
    // Texture rows are bottom first: the picture's top-left quadrant is at
    // the texture's top left.
    auto texel = [&](int x, int yFromTop) {
        const uint8_t* p = &texels[((size_t)(side - 1 - yFromTop) * side + x) * 3];
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_TRUE(Near(texel(512, 512), kQuadrants[0], 0));
    EXPECT_TRUE(Near(texel(1536, 512), kQuadrants[1], 0));
    EXPECT_TRUE(Near(texel(512, 1536), kQuadrants[2], 0));
    EXPECT_TRUE(Near(texel(1536, 1536), kQuadrants[3], 0));

    // On screen: the map square spans about x 96..544, y 16..464.
    DrawFrameWithoutSwap();
    EXPECT_TRUE(Near(FramePixel(200, 120), kQuadrants[0], 8));
    EXPECT_TRUE(Near(FramePixel(440, 120), kQuadrants[1], 8));
    EXPECT_TRUE(Near(FramePixel(200, 360), kQuadrants[2], 8));
    EXPECT_TRUE(Near(FramePixel(440, 360), kQuadrants[3], 8));

    struct stat info;
    ASSERT_EQ(stat(userMap_.c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 54 + 2048 * 2048 * 3);
}

TEST_F(DroppedMapTest, ABrokenPictureGivesOneBoxAndTheMapStays)
{
    DropFile(Write("world.png", EncodePicture(Quadrants(256), kTestPng)));
    ASSERT_EQ(Boxes(), "");
    GLuint shown = g_state.mapTexture;
    int side = 0;
    std::vector<uint8_t> texels = MapTexels(&side);
    std::string saved = ReadWholeFile(userMap_);

    std::vector<uint8_t> jpeg = EncodePicture(Quadrants(256), kTestJpeg);
    jpeg.resize(jpeg.size() / 2);
    std::string broken = Write("broken.jpg", jpeg);
    DropFile(broken);
    EXPECT_EQ(Boxes(), "Error: The picture " + broken +
                           " cannot become the map:\nthe picture is cut short: its data ends before its pixels do.\n");
    EXPECT_EQ(g_state.mapTexture, shown);
    int sideAfter = 0;
    EXPECT_EQ(MapTexels(&sideAfter), texels);
    EXPECT_EQ(ReadWholeFile(userMap_), saved);

    std::string wide = Write("wide.gif", EncodePicture(MakePicture(300, 200, Rgb{1, 2, 3}), kTestGif));
    DropFile(wide);
    std::string box = Boxes();
    EXPECT_EQ(box.rfind("Error: The picture " + wide + " cannot become the map:\nthe picture is "
                        "300 x 200 pixels, not square",
                        0),
              0u)
        << box;
    EXPECT_NE(box.find("--world"), std::string::npos) << box;
    EXPECT_EQ(std::count(box.begin(), box.end(), '\n'), 2) << "one box: " << box;
    EXPECT_EQ(g_state.mapTexture, shown);
}

TEST_F(DroppedMapTest, ASavegameDroppedStillOpensAsOne)
{
    std::string savegame = dir_.File("slot 1.b");
    const SampleLayout layout = {{4, 8, 0, 0, 16}, 0, 0};
    ASSERT_TRUE(WriteFileBytes(savegame, BuildSavegame(layout, SampleRecords(9, 3, 9))));
    GLuint shown = g_state.mapTexture;
    DropFile(savegame);
    EXPECT_EQ(Boxes(), "");
    EXPECT_EQ(g_state.packages.packageCount, 9);
    EXPECT_STREQ(g_state.savegamePath, savegame.c_str());
    EXPECT_EQ(g_state.mapTexture, shown);
    struct stat info;
    EXPECT_NE(stat(userMap_.c_str(), &info), 0);
}

}  // namespace
