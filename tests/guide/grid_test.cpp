// The grid over any map: the spacing that suits the zoom, the lines of the
// part of the map in view, and labels that stay inside it, apart from each
// other and in view wherever the map is.
#include "guide/grid.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

struct SpacingCase {
    double pixelsPerUnit;
    int spacing;
};

TEST(GridSpacingTest, TheSmallestPowerOfTwoAtLeastSixtyPixelsApart)
{
    const SpacingCase cases[] = {
        {1.0, 64},          // 64 pixels
        {0.1, 1024},        // 102.4: 512 would be 51.2
        {0.234375, 256},    // exactly 60 pixels counts
        {0.234374, 512},    // a hair under
        {60.0, 1},          // the finest: one unit is 60 pixels
        {500.0, 1},         // closer than any view, still whole units
        {0.02, 2048},       // the map 82 pixels across: its edges and middle
        {0.001, 2048},
        {0.0, 0},
        {-1.0, 0},
        {kNaN, 0},
        {kInf, 0},
    };
    for (const SpacingCase& c : cases) {
        EXPECT_EQ(GridSpacing(c.pixelsPerUnit), c.spacing) << c.pixelsPerUnit;
    }
}

TEST(GridSpacingTest, LinesStayBetweenSixtyAndTwoHundredPixelsApart)
{
    // From the map 61 pixels across the spacing of 2048 to one unit at 60.
    for (double ppu = 60.0 / 2048.0; ppu <= 60.0; ppu *= 1.01) {
        int spacing = GridSpacing(ppu);
        EXPECT_GE(spacing * ppu, 60.0) << ppu;
        EXPECT_LE(spacing * ppu, 200.0) << ppu;
        EXPECT_EQ(spacing & (spacing - 1), 0) << ppu;
    }
}

GuideView View(double centreX, double centreY, double ppu, int width, int height)
{
    GuideView view = {centreX, centreY, ppu, 0, 0, width, height};
    return view;
}

PixelBox AreaBox(const GridLayout* grid)
{
    PixelBox box = {(int)ceil(grid->left), (int)ceil(grid->top), (int)floor(grid->right),
                    (int)floor(grid->bottom)};
    return box;
}

// What holds of every layout: each line of the part of the map in view and
// no other; every label inside that part, naming a line it stands beside,
// never touching another label.
void ExpectSoundLayout(const GuideView& view, int scale, const GridLayout& grid)
{
    ASSERT_GT(grid.spacing, 0);
    double west = 0.0;
    double north = 0.0;
    double east = 0.0;
    double south = 0.0;
    GuideScreenToWorld(&view, view.viewportX, view.viewportY, &west, &north);
    GuideScreenToWorld(&view, view.viewportX + view.viewportWidth,
                       view.viewportY + view.viewportHeight, &east, &south);
    west = fmax(west, -2048.0);
    east = fmin(east, 2048.0);
    south = fmax(south, -2048.0);
    north = fmin(north, 2048.0);
    int s = grid.spacing;
    EXPECT_EQ(grid.columnCount, (int)(floor(east / s) - ceil(west / s)) + 1);
    EXPECT_EQ(grid.rowCount, (int)(floor(north / s) - ceil(south / s)) + 1);
    for (int i = 0; i < grid.columnCount; i++) {
        EXPECT_EQ(grid.columns[i].world % s, 0);
        EXPECT_GE(grid.columns[i].screen, grid.left - 1e-6);
        EXPECT_LE(grid.columns[i].screen, grid.right + 1e-6);
    }
    for (int i = 0; i < grid.rowCount; i++) {
        EXPECT_EQ(grid.rows[i].world % s, 0);
        EXPECT_GE(grid.rows[i].screen, grid.top - 1e-6);
        EXPECT_LE(grid.rows[i].screen, grid.bottom + 1e-6);
    }
    PixelBox area = AreaBox(&grid);
    PixelBox viewport = ViewportBox(&view);
    for (int i = 0; i < grid.labelCount; i++) {
        const GridLabel& label = grid.labels[i];
        EXPECT_TRUE(BoxInside(&label.box, &area)) << label.text;
        EXPECT_TRUE(BoxInside(&label.box, &viewport)) << label.text;
        EXPECT_EQ(label.box.bottom - label.box.top, 16 * scale);
        EXPECT_EQ(label.box.right - label.box.left, (int)strlen(label.text) * 16 * scale);
        // Beside its line: a column's label a few pixels right or left of
        // it, a row's above or below it.
        int world = atoi(label.text);
        int beside = 0;
        const GridLine* lines = label.column ? grid.columns : grid.rows;
        int lineCount = label.column ? grid.columnCount : grid.rowCount;
        for (int k = 0; k < lineCount; k++) {
            double at = lines[k].screen;
            double before = label.column ? label.box.left : label.box.top;
            double after = label.column ? label.box.right : label.box.bottom;
            if (lines[k].world == world &&
                (fabs(before - at) <= 3 * scale + 1 || fabs(at - after) <= 3 * scale + 1)) {
                beside = 1;
            }
        }
        EXPECT_TRUE(beside) << label.text;
        PixelBox grown = GrowBox(&label.box, 1);
        for (int j = i + 1; j < grid.labelCount; j++) {
            EXPECT_FALSE(BoxesOverlap(&grown, &grid.labels[j].box))
                << label.text << " and " << grid.labels[j].text;
        }
    }
}

int CountLabels(const GridLayout& grid, int columns)
{
    int count = 0;
    for (int i = 0; i < grid.labelCount; i++) {
        count += grid.labels[i].column == columns;
    }
    return count;
}

struct SweepCase {
    const char* name;
    int width;
    int height;
    int scale;
};

void PrintTo(const SweepCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridSweepTest : public ::testing::TestWithParam<SweepCase> {};

// Across the zooms from the whole map to closer than any view, and across
// the map from corner to corner, every layout is sound, and whenever the
// part of the map in view is large enough to hold labels, both axes have
// some.
TEST_P(GridSweepTest, LabelsAreInsideApartAndAlwaysSomeInView)
{
    const SweepCase& c = GetParam();
    auto grid = std::make_unique<GridLayout>();
    for (double across = c.height * 0.9; across <= 4096.0 * 4.0; across *= 1.37) {
        double ppu = across / 4096.0;
        for (double cx = -2400.0; cx <= 2400.0; cx += 301.0) {
            for (double cy = -2400.0; cy <= 2400.0; cy += 377.0) {
                GuideView view = View(cx, cy, ppu, c.width, c.height);
                LayOutGrid(&view, c.scale, NULL, 0, grid.get());
                if (grid->spacing == 0) {
                    // Only a view beside the map shows nothing.
                    double x = 0.0;
                    double y = 0.0;
                    GuideWorldToScreen(&view, -2048.0, 2048.0, &x, &y);
                    EXPECT_TRUE(x >= c.width || y >= c.height ||
                                x + across <= 0.0 || y + across <= 0.0);
                    continue;
                }
                SCOPED_TRACE(testing::Message() << "ppu " << ppu << " centre " << cx << ", "
                                                << cy);
                ExpectSoundLayout(view, c.scale, *grid);
                double wide = grid->right - grid->left;
                double high = grid->bottom - grid->top;
                if (wide >= 240.0 * c.scale && high >= 240.0 * c.scale) {
                    EXPECT_GT(CountLabels(*grid, 1), 0);
                    EXPECT_GT(CountLabels(*grid, 0), 0);
                }
                if (HasFailure()) {
                    return;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, GridSweepTest,
                         ::testing::Values(SweepCase{"PlayerSmallest", 472, 480, 1},
                                           SweepCase{"Classic", 640, 480, 1},
                                           SweepCase{"PlayerFullHd", 1584, 1080, 2},
                                           SweepCase{"Player4k", 3168, 2160, 4}),
                         [](const ::testing::TestParamInfo<SweepCase>& info) {
                             return info.param.name;
                         });

int FindLabel(const GridLayout& grid, const char* text)
{
    for (int i = 0; i < grid.labelCount; i++) {
        if (strcmp(grid.labels[i].text, text) == 0) {
            return i;
        }
    }
    return -1;
}

// The middle of the map, close up: labels show there, "0" among them.
TEST(GridLayoutTest, TheMiddleOfTheMapHasLabels)
{
    auto grid = std::make_unique<GridLayout>();
    GuideView view = View(10.0, -10.0, 1.0, 1584, 1080);
    LayOutGrid(&view, 2, NULL, 0, grid.get());
    EXPECT_EQ(grid->spacing, 64);
    EXPECT_GE(FindLabel(*grid, "0"), 0);
    EXPECT_GE(grid->labelCount, 4);
}

// The whole map in a larger viewport: the lines run from edge to edge of the
// map, the edges are lines, and the labels stand on the map, not in the
// margin around it.
TEST(GridLayoutTest, TheWholeMapKeepsItsLabelsOnTheMap)
{
    auto grid = std::make_unique<GridLayout>();
    GuideView view = View(0.0, 0.0, 1000.0 / 4096.0, 1584, 1080);
    LayOutGrid(&view, 2, NULL, 0, grid.get());
    EXPECT_DOUBLE_EQ(grid->left, 1584 / 2.0 - 500.0);
    EXPECT_DOUBLE_EQ(grid->right, 1584 / 2.0 + 500.0);
    EXPECT_DOUBLE_EQ(grid->top, 1080 / 2.0 - 500.0);
    EXPECT_DOUBLE_EQ(grid->bottom, 1080 / 2.0 + 500.0);
    ASSERT_GT(grid->columnCount, 0);
    EXPECT_EQ(grid->columns[0].world, -2048);
    EXPECT_EQ(grid->columns[grid->columnCount - 1].world, 2048);
    EXPECT_EQ(grid->rows[0].world, -2048);
    EXPECT_EQ(grid->rows[grid->rowCount - 1].world, 2048);
    EXPECT_GT(grid->labelCount, 0);
    PixelBox map = {292, 40, 1292, 1040};
    for (int i = 0; i < grid->labelCount; i++) {
        EXPECT_TRUE(BoxInside(&grid->labels[i].box, &map)) << grid->labels[i].text;
    }
}

// A view too narrow for any of the rounder lines still labels the line it
// shows: lines are 64 apart, labelled at multiples of 128, and this one
// shows world x 4 to 124.
TEST(GridLayoutTest, ANarrowViewLabelsTheLineItShows)
{
    auto grid = std::make_unique<GridLayout>();
    GuideView view = View(64.0, 0.0, 1.0, 120, 400);
    LayOutGrid(&view, 1, NULL, 0, grid.get());
    ASSERT_EQ(grid->spacing, 64);
    ASSERT_EQ(grid->columnCount, 1);
    int found = FindLabel(*grid, "64");
    ASSERT_GE(found, 0);
    EXPECT_EQ(grid->labels[found].column, 1);
    ExpectSoundLayout(view, 1, *grid);
}

// The map's top edge in view: the column labels stand along it, below it.
TEST(GridLayoutTest, LabelsFollowTheMapsEdgeWhenItIsInView)
{
    auto grid = std::make_unique<GridLayout>();
    GuideView view = View(300.0, 1900.0, 0.8, 800, 600);
    LayOutGrid(&view, 1, NULL, 0, grid.get());
    double x = 0.0;
    double mapTop = 0.0;
    GuideWorldToScreen(&view, 0.0, 2048.0, &x, &mapTop);
    ASSERT_GT(mapTop, 100.0);
    int along = 0;
    for (int i = 0; i < grid->labelCount; i++) {
        EXPECT_GE(grid->labels[i].box.top, mapTop);
        along += grid->labels[i].box.top < mapTop + 8.0;
    }
    EXPECT_GT(along, 1);
}

// Which lines are labelled depends on the zoom, not on where the map was
// dragged: a line labelled in the middle of one view is labelled in the
// middle of the other.
TEST(GridLayoutTest, DraggingKeepsTheSameLinesLabelled)
{
    auto a = std::make_unique<GridLayout>();
    auto b = std::make_unique<GridLayout>();
    GuideView first = View(-100.0, 50.0, 0.7, 1000, 800);
    GuideView second = View(-37.0, 91.0, 0.7, 1000, 800);
    LayOutGrid(&first, 1, NULL, 0, a.get());
    LayOutGrid(&second, 1, NULL, 0, b.get());
    int compared = 0;
    for (int i = 0; i < a->columnCount; i++) {
        int world = a->columns[i].world;
        if (world < -500 || world > 400) {
            continue;  // near the edge of one of the views
        }
        char text[8];
        snprintf(text, sizeof text, "%d", world);
        EXPECT_EQ(FindLabel(*a, text) >= 0, FindLabel(*b, text) >= 0) << world;
        compared++;
    }
    EXPECT_GT(compared, 3);
}

TEST(GridLayoutTest, LabelsKeepClearOfTheBoxesGiven)
{
    auto open = std::make_unique<GridLayout>();
    auto kept = std::make_unique<GridLayout>();
    GuideView view = View(0.0, 0.0, 0.5, 800, 600);
    LayOutGrid(&view, 1, NULL, 0, open.get());
    ASSERT_GT(open->labelCount, 2);
    // Keep the first two labels' places clear, and a corner.
    PixelBox clear[2] = {GrowBox(&open->labels[0].box, 2), GrowBox(&open->labels[1].box, 2)};
    LayOutGrid(&view, 1, clear, 2, kept.get());
    ASSERT_GT(kept->labelCount, 0);
    for (int i = 0; i < kept->labelCount; i++) {
        EXPECT_FALSE(BoxesOverlap(&kept->labels[i].box, &clear[0])) << kept->labels[i].text;
        EXPECT_FALSE(BoxesOverlap(&kept->labels[i].box, &clear[1])) << kept->labels[i].text;
    }
}

// A viewport wider than the record's lines at the usual spacing gets a
// wider spacing, never a grid cut short.
TEST(GridLayoutTest, AHugeViewportWidensTheSpacingInsteadOfCuttingLines)
{
    auto grid = std::make_unique<GridLayout>();
    GuideView view = View(0.0, 0.0, 8.0, 20000, 600);
    LayOutGrid(&view, 1, NULL, 0, grid.get());
    EXPECT_EQ(GridSpacing(8.0), 8);
    EXPECT_EQ(grid->spacing, 16);
    ExpectSoundLayout(view, 1, *grid);
    EXPECT_LE(grid->columnCount, kMaxGridLines);
}

TEST(GridLayoutTest, NothingForAViewBesideTheMapOrOneThatCannotBeDrawn)
{
    auto grid = std::make_unique<GridLayout>();
    const GuideView views[] = {
        View(5000.0, 0.0, 1.0, 800, 600),   // all of it east of the map
        View(0.0, -5000.0, 1.0, 800, 600),  // south of it
        View(kNaN, 0.0, 1.0, 800, 600),
        View(0.0, 0.0, 0.0, 800, 600),
        View(0.0, 0.0, kInf, 800, 600),
        View(0.0, 0.0, 1.0, 0, 600),
    };
    for (const GuideView& view : views) {
        LayOutGrid(&view, 1, NULL, 0, grid.get());
        EXPECT_EQ(grid->spacing, 0);
        EXPECT_EQ(grid->columnCount + grid->rowCount + grid->labelCount, 0);
    }
    GuideView fine = View(0.0, 0.0, 1.0, 800, 600);
    for (int scale : {0, kMaxTextScale + 1}) {
        LayOutGrid(&fine, scale, NULL, 0, grid.get());
        EXPECT_EQ(grid->spacing, 0);
    }
    LayOutGrid(&fine, kMaxTextScale, NULL, 0, grid.get());
    EXPECT_GT(grid->spacing, 0);
}

}  // namespace
