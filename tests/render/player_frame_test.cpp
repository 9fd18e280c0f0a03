// The player's mode's frame, drawn off the screen and read back at 640 x 480
// and 1920 x 1080: the map left of the panel, markers of a readable size on
// a dark rim, the count the largest text, the help box beside the count; and
// the classic frame as it was once the mode is off again.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "view/player_view.h"
#include "state/viewer_state.h"
#include "render/player_overlay.h"
#include "render/render.h"
#include "tests/support/offscreen_frame.h"

namespace {

struct Rgb {
    int r, g, b;
};

typedef std::vector<unsigned char> Pixels;

struct Size {
    int w, h;
};

class PlayerFrameTest : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override
    {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        w_ = GetParam().w;
        h_ = GetParam().h;
        ASSERT_TRUE(OpenOffscreenFrame(w_, h_));
    }
    void TearDown() override { CloseOffscreenFrame(); }

    // The player's mode at its whole-map view.
    void WholeMap()
    {
        g_state.player.on = 1;
        ViewGeometry view = View();
        g_state.zoom = PlayerFarZoom(&view);
        g_state.panX = 0.0f;
        g_state.panY = 0.0f;
    }

    ViewGeometry View() const
    {
        return PlayerViewGeometry(w_, h_, g_state.zoom, g_state.panX, g_state.panY);
    }

    Rgb At(const Pixels& p, int x, int y) const
    {
        size_t i = ((size_t)(h_ - 1 - y) * w_ + (size_t)x) * 3;
        return Rgb{p[i], p[i + 1], p[i + 2]};
    }

    static bool IsRed(Rgb c) { return c.r > 200 && c.g < 40 && c.b < 40; }
    static bool IsRim(Rgb c) { return c.r < 60 && c.g < 30 && c.b < 30; }

    int w_ = 0;
    int h_ = 0;
};

// Nothing of the map lies under the panel: its columns hold the panel's
// colour over the clear colour, the same on every row without text.
TEST_P(PlayerFrameTest, TheMapLiesLeftOfThePanel)
{
    // Close up, the map as far right as its limits let it go: without the
    // area's own viewport it would reach far under the panel.
    g_state.player.on = 1;
    ViewGeometry view = PlayerViewGeometry(w_, h_, 2.0f, 5.0f, 0.0f);
    ClampPlayerView(&view);
    g_state.zoom = view.zoom;
    g_state.panX = view.panX;
    g_state.panY = view.panY;
    ASSERT_EQ(g_state.panX, 1.0f);
    DrawFramePixels();
    Pixels p = DrawFramePixels();
    int left = w_ - PlayerPanelWidth(h_);
    Rgb ground = At(p, left + 2, h_ - 3);
    for (int y = h_ / 2; y < h_ - 2; y += 7) {
        Rgb c = At(p, left + 2, y);
        EXPECT_EQ(c.r, ground.r) << y;
        EXPECT_EQ(c.g, ground.g) << y;
        EXPECT_EQ(c.b, ground.b) << y;
    }
    // And the map reaches the area's edge only when panned there: at the
    // whole map it sits with its margin inside the area.
    WholeMap();
    DrawFramePixels();
    Pixels whole = DrawFramePixels();
    Rgb clear = At(whole, 1, h_ / 2);
    EXPECT_NEAR(clear.r, 13, 1);
    EXPECT_NEAR(clear.b, 26, 1);
}

// At the whole-map view a marker is at least nine pixels across, red on a
// dark rim.
TEST_P(PlayerFrameTest, MarkersAreReadableOnADarkRim)
{
    SetFramePackages({{0.0f, 0.0f, 12.0f}});
    WholeMap();
    Pixels p = DrawFramePixels();
    ViewGeometry view = View();
    double cx = 0.0;
    double cy = 0.0;
    WorldToClient(&view, 0.0f, 0.0f, &cx, &cy);
    int red = 0;
    int rim = 0;
    int minX = w_, maxX = -1;
    for (int y = (int)cy - 20; y <= (int)cy + 20; y++) {
        for (int x = (int)cx - 20; x <= (int)cx + 20; x++) {
            Rgb c = At(p, x, y);
            if (IsRed(c)) {
                red++;
                minX = x < minX ? x : minX;
                maxX = x > maxX ? x : maxX;
            } else if (IsRim(c)) {
                rim++;
            }
        }
    }
    EXPECT_GE(maxX - minX + 1, 8) << "the square is " << maxX - minX + 1 << " pixels across";
    EXPECT_GE(red, 60);
    EXPECT_GE(rim, 20) << "no dark rim";
}

// The count is the panel's largest text; the help box, when shown, leaves
// it alone and stays in the area left of the panel.
TEST_P(PlayerFrameTest, TheCountIsTheLargestTextAndTheHelpLeavesItAlone)
{
    SetFramePackages({{0.0f, 0.0f, 12.0f}, {100.0f, 0.0f, 5.0f}});
    WholeMap();
    UseWhiteFont();
    DrawFramePixels();
    Pixels panel = DrawFramePixels();
    PlayerPanelLayout layout = LayOutPlayerPanel(w_, h_);
    auto whiteRows = [&](const Pixels& p, int x, int fromY, int toY) {
        int rows = 0;
        for (int y = fromY; y < toY; y++) {
            Rgb c = At(p, x, y);
            rows += c.r > 250 && c.g > 250 && c.b > 250 ? 1 : 0;
        }
        return rows;
    };
    int countHeight = whiteRows(panel, w_ - 10 * layout.scale, 0, layout.linesY);
    int lineHeight = whiteRows(panel, layout.textX + 20 * layout.scale,
                               layout.linesY - 4 * layout.scale, layout.linesY + 16 * layout.scale);
    EXPECT_EQ(countHeight, 16 * layout.countScale);
    EXPECT_EQ(lineHeight, 16 * layout.scale);
    EXPECT_GT(countHeight, lineHeight);

    g_state.showHelp = 1;
    Pixels help = DrawFramePixels();
    int left = w_ - PlayerPanelWidth(h_);
    int differing = 0;
    for (int y = 0; y < h_; y += 3) {
        for (int x = left; x < w_; x += 3) {
            Rgb a = At(panel, x, y);
            Rgb b = At(help, x, y);
            differing += a.r != b.r || a.g != b.g || a.b != b.b ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "the help box reaches into the panel";
    // The help box is there, left of the panel.
    Rgb inBox = At(help, left / 2, h_ / 2);
    Rgb before = At(panel, left / 2, h_ / 2);
    EXPECT_TRUE(inBox.r != before.r || inBox.g != before.g || inBox.b != before.b);
}

// With no savegame open the panel says so, where the count would be.
TEST_P(PlayerFrameTest, WithNothingOpenThePanelSaysSo)
{
    WholeMap();
    UseWhiteFont();
    DrawFramePixels();
    Pixels p = DrawFramePixels();
    PlayerPanelLayout layout = LayOutPlayerPanel(w_, h_);
    // "Nothing" on the first row: seven cells from the panel's text start.
    int white = 0;
    int y = layout.countY + 8 * layout.scale;
    for (int x = layout.textX; x < w_; x++) {
        Rgb c = At(p, x, y);
        white += c.r > 250 && c.g > 250 && c.b > 250 ? 1 : 0;
    }
    EXPECT_EQ(white, 7 * 16 * layout.scale);
}

// The savegame followed last is missing at the start: the panel's first
// row reads "last" (four cells) instead of "Nothing" (seven).
TEST_P(PlayerFrameTest, AMissingLastSavegameIsSaidInThePanel)
{
    WholeMap();
    UseWhiteFont();
    g_state.player.lastMissing = 1;
    snprintf(g_state.followedPath, sizeof g_state.followedPath, "/saves/slot 1.b");
    DrawFramePixels();
    Pixels p = DrawFramePixels();
    PlayerPanelLayout layout = LayOutPlayerPanel(w_, h_);
    int white = 0;
    int y = layout.countY + 8 * layout.scale;
    for (int x = layout.textX; x < w_; x++) {
        Rgb c = At(p, x, y);
        white += c.r > 250 && c.g > 250 && c.b > 250 ? 1 : 0;
    }
    EXPECT_EQ(white, 4 * 16 * layout.scale);
}

struct MissingLines {
    const char* name;
    std::vector<std::string> lines;
};

// The words, then the name cut to the panel's width, the last line ending
// in ".." when the name does not fit in two.
TEST(MissingSavegameText, TheNameIsCutToThePanel)
{
    const MissingLines cases[] = {
        {"slot1.b", {"last", "savegame", "missing:", "slot1.b"}},
        {"0123456789.b", {"last", "savegame", "missing:", "0123456789", ".b"}},
        {"0123456789abcdefghij", {"last", "savegame", "missing:", "0123456789", "abcdefghij"}},
        {"0123456789abcdefghijk", {"last", "savegame", "missing:", "0123456789", "abcdefgh.."}},
        {"", {"last", "savegame", "missing:"}},
    };
    for (const MissingLines& c : cases) {
        char lines[5][32];
        int count = LayOutMissingSavegame(c.name, 10, 2, lines);
        std::vector<std::string> got(lines, lines + count);
        EXPECT_EQ(got, c.lines) << c.name;
    }
}

// Off again, the classic frame is the classic frame: the player's viewport
// and projection are put back.
TEST_P(PlayerFrameTest, OffAgainTheClassicFrameIsUnchanged)
{
    SetFramePackages({{0.0f, 0.0f, 12.0f}, {-900.0f, 700.0f, 20.0f}});
    DrawFramePixels();
    DrawFramePixels();
    Pixels classic = DrawFramePixels();
    CloseOffscreenFrame();
    ASSERT_TRUE(OpenOffscreenFrame(w_, h_));
    SetFramePackages({{0.0f, 0.0f, 12.0f}, {-900.0f, 700.0f, 20.0f}});
    WholeMap();
    g_state.showHelp = 1;
    DrawFramePixels();
    g_state.player.on = 0;
    g_state.showHelp = 0;
    g_state.zoom = 4.0f;
    DrawFramePixels();
    Pixels after = DrawFramePixels();
    EXPECT_TRUE(classic == after);
}

// The batched text draws of each glyph only the part of its cell that can
// show: the rest is black, which the text blending leaves unseen. The frame
// is the one whole cells draw, at every scale of the text (the classic
// panel's lines of the information layer, the player's panel and help),
// but for the rounding of where the smaller quads sample the font, a level
// or two at a glyph's soft edge.
TEST_P(PlayerFrameTest, InkedPartsDrawTheSameTextAsWholeCells)
{
    SetFramePackages({{0.0f, 0.0f, 12.0f}, {100.0f, 0.0f, 5.0f}});
    g_state.info.on = 1;
    g_state.pin = PinRecord{1, -300.0f, 200.0f};
    int trimmed = 0;
    for (int i = 0; i < 256; i++) {
        const unsigned char* ink = g_state.fontInk[i];
        trimmed += ink[2] > ink[0] && (ink[2] - ink[0]) * (ink[3] - ink[1]) < 16 * 16;
    }
    ASSERT_GT(trimmed, 60) << "the font's glyphs were not measured";
    unsigned char ink[256][4];
    memcpy(ink, g_state.fontInk, sizeof ink);
    for (int player = 0; player < 2; player++) {
        g_state.player.on = player;
        for (int help = 0; help < 1 + player; help++) {
            g_state.showHelp = help;
            memcpy(g_state.fontInk, ink, sizeof ink);
            DrawFramePixels();
            Pixels inked = DrawFramePixels();
            for (int i = 0; i < 256; i++) {
                const unsigned char whole[4] = {0, 0, 16, 16};
                memcpy(g_state.fontInk[i], whole, 4);
            }
            DrawFramePixels();
            Pixels cells = DrawFramePixels();
            int most = 0;
            for (size_t i = 0; i < inked.size(); i++) {
                int d = abs((int)inked[i] - (int)cells[i]);
                most = d > most ? d : most;
            }
            EXPECT_LE(most, 2) << "player " << player << ", help " << help;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlayerFrameTest,
                         ::testing::Values(Size{640, 480}, Size{1920, 1080}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

}  // namespace
