// The panel's lines for the savegame's state, the packages collected and
// the height filter: the texts as they read, each within ten characters.
#include "guide/panel_text.h"

#include <string.h>

#include <gtest/gtest.h>

#include "guide/height_filter.h"

namespace {

// Two lines are written, "read" and the time as zero-padded hh:mm:ss. The return value is their
// count. A second of 60 is accepted.
TEST(PanelTextTest, TheTimeOfTheLastReadInTwoLines)
{
    PanelLine lines[2];
    ASSERT_EQ(ReadTimeLines(14, 2, 31, lines), 2);
    EXPECT_STREQ(lines[0], "read");
    EXPECT_STREQ(lines[1], "14:02:31");
    ASSERT_EQ(ReadTimeLines(0, 0, 0, lines), 2);
    EXPECT_STREQ(lines[1], "00:00:00");
    ASSERT_EQ(ReadTimeLines(23, 59, 60, lines), 2);  // a leap second
    EXPECT_STREQ(lines[1], "23:59:60");
}

// An hour outside 0 to 23, a minute outside 0 to 59 or a second outside 0 to 60 returns 0. The
// "untouched" text shows that lines[0] is left as it was.
TEST(PanelTextTest, NoLinesForWhatIsNoTimeOfDay)
{
    const int times[][3] = {{24, 0, 0}, {-1, 0, 0}, {12, 60, 0}, {12, -1, 0}, {12, 0, 61},
                            {12, 0, -1}};
    for (const auto& t : times) {
        PanelLine lines[2] = {"untouched", "untouched"};
        EXPECT_EQ(ReadTimeLines(t[0], t[1], t[2], lines), 0);
        EXPECT_STREQ(lines[0], "untouched");
    }
}

TEST(PanelTextTest, TheMissingSavegameInTwoWords)
{
    EXPECT_STREQ(kSavegameMissingLines[0], "savegame");
    EXPECT_STREQ(kSavegameMissingLines[1], "missing");
}

struct CountCase {
    const char* name;
    int count;
    const char* line;
};

// Each line is exactly kPanelChars long: the name on the left and the count on the right. When
// both do not fit with a blank between them, the name is cut, and "mid" and "so" show it is not
// simply cut to the room left. With fewer than three characters to spare, only the right-aligned
// digits remain. A negative count shows "?".
TEST(PanelTextTest, ANameAndItsCountFillOneLine)
{
    const CountCase cases[] = {
        {"low", 12, "low     12"},
        {"middle", 0, "middle   0"},
        {"middle", 999, "middle 999"},
        {"middle", 1234, "mid   1234"},  // the whole name leaves no blank
        {"high", 99999, "high 99999"},
        {"high", 123456, "hig 123456"},
        {"so far", 7, "so far   7"},
        {"so far", 1000, "so    1000"},  // cut after a word: no blank kept at its end
        {"low", 1234567, "   1234567"},  // two characters left: fewer than a short name
        {"low", 123456789, " 123456789"},
        {"low", 2147483647, "2147483647"},
        {"low", -3, "low      ?"},
    };
    for (const CountCase& c : cases) {
        PanelLine line;
        CountLine(c.name, c.count, line);
        EXPECT_STREQ(line, c.line) << c.name << " " << c.count;
        EXPECT_EQ(strlen(line), (size_t)kPanelChars);
    }
}

// A heading, then the count line for "so far", as CountLine builds it.
TEST(PanelTextTest, TheCollectedSinceTheStart)
{
    PanelLine lines[2];
    ASSERT_EQ(CollectedLines(12, lines), 2);
    EXPECT_STREQ(lines[0], "Collected");
    EXPECT_STREQ(lines[1], "so far  12");
}

// heads is indexed by the filter value, so this loop needs kShowAllHeights through kShowHigh to be
// 0 to 3. Whatever the filter, the three count lines stay the same, in the order low, middle,
// high.
TEST(PanelTextTest, TheFilterAndTheCountsOfEachHeight)
{
    const int counts[3] = {12, 37, 5};
    const char* const heads[] = {"F: all", "F: low", "F: middle", "F: high"};
    for (int filter = kShowAllHeights; filter <= kShowHigh; filter++) {
        PanelLine lines[4];
        ASSERT_EQ(HeightLines(counts, filter, lines), 4);
        EXPECT_STREQ(lines[0], heads[filter]);
        EXPECT_STREQ(lines[1], "low     12");
        EXPECT_STREQ(lines[2], "middle  37");
        EXPECT_STREQ(lines[3], "high     5");
    }
}

}  // namespace
