// The side panel's extra lines as text: what each block says, where it
// stands, and that no line is wider than the panel's ten characters.
#include "guide/info_text.h"

#include <math.h>
#include <string.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lines as "row:text", in order.
std::vector<std::string> Lines(const PanelExtraLines& extra)
{
    std::vector<std::string> lines;
    for (int i = 0; i < extra.count; i++) {
        EXPECT_LE(strlen(extra.lines[i].text), 10u) << extra.lines[i].text;
        lines.push_back(std::to_string(extra.lines[i].row) + ":" + extra.lines[i].text);
    }
    return lines;
}

InfoView NoInfo()
{
    InfoView info;
    memset(&info, 0, sizeof info);
    info.markedIndex = -1;
    return info;
}

PackageEntry kPackages[] = {{-1234.56f, 987.5f, 12.0f}, {10.0f, 20.0f, 9.99f}};
const PackageList kList = {kPackages, 2, 2};

TEST(InfoTextTest, NothingWhenNothingIsShown)
{
    PanelExtraLines extra;
    LayOutExtraLines(0, NULL, &kList, NULL, &extra);
    EXPECT_EQ(extra.count, 0);
}

TEST(InfoTextTest, APickupIsCountedUnderTheClassicLines)
{
    PanelExtraLines extra;
    LayOutExtraLines(3, NULL, &kList, NULL, &extra);
    EXPECT_EQ(Lines(extra), (std::vector<std::string>{"0:    3", "1: collected"}));
}

TEST(InfoTextTest, TheLayerShowsPointerPackageAndNearestList)
{
    InfoView info = NoInfo();
    info.pointerOnMap = 1;
    info.pointerX = -1234.56f;
    info.pointerY = 987.44f;
    info.markedIndex = 0;
    info.fromPin = 1;
    info.nearCount = 2;
    info.nearest[0] = NearPackage{1, 12.4, kCompassNE};
    info.nearest[1] = NearPackage{0, 1602.6, kCompassW};
    PanelExtraLines extra;
    LayOutExtraLines(0, &info, &kList, NULL, &extra);
    EXPECT_EQ(Lines(extra), (std::vector<std::string>{
                               "3:Pointer", "4:x  -1234.6", "5:y    987.4", "6:Package",
                               "7:x  -1234.6", "8:y    987.5", "9:z     12.0", "10: middle",
                               "11:Near pin", "12:1    12 NE", "13:2  1603 W"}));
}

TEST(InfoTextTest, WithoutPinOrPointerTheListIsFromTheView)
{
    InfoView info = NoInfo();
    info.nearCount = 0;
    PanelExtraLines extra;
    LayOutExtraLines(0, &info, &kList, NULL, &extra);
    EXPECT_EQ(Lines(extra), (std::vector<std::string>{"11:Near view", "12: none"}));
}

// A hostile savegame's coordinates still fit the panel, in exponent form.
TEST(InfoTextTest, HugeValuesStayWithinTenCharacters)
{
    PackageEntry distant[] = {{-3.0e30f, 1.0e7f, NAN}};
    PackageList list = {distant, 1, 1};
    InfoView info = NoInfo();
    info.markedIndex = 0;
    info.nearCount = 1;
    info.nearest[0] = NearPackage{0, 3.0e30, kCompassW};
    PanelExtraLines extra;
    LayOutExtraLines(0, &info, &list, NULL, &extra);
    std::vector<std::string> lines = Lines(extra);
    EXPECT_EQ(lines[1], "7:x-3.00e+30");
    EXPECT_EQ(lines[2], "8:y 1.00e+07");
    EXPECT_EQ(lines[4], "10: middle");  // a NaN height is drawn as the square
    EXPECT_EQ(lines[6], "12:1 3e+30 W");
}

// The route's rows under the nearest list: its length left and its first
// stop, numbered 1 on the map.
TEST(InfoTextTest, TheRouteSaysWhatIsLeftAndWhereItsFirstStopIs)
{
    RouteSummary route = {5, 12345.4, 321.6, kCompassSE, 0};
    PanelExtraLines extra;
    LayOutExtraLines(0, NULL, &kList, &route, &extra);
    EXPECT_EQ(Lines(extra), (std::vector<std::string>{"17:Route", "18:left 12345",
                                                      "19:1:  322 SE"}));
    RouteSummary done = {0, 0.0, 0.0, kCompassN, 0};
    LayOutExtraLines(0, NULL, &kList, &done, &extra);
    EXPECT_EQ(Lines(extra), (std::vector<std::string>{"17:Route", "18: done"}));
    RouteSummary planning = {0, 0.0, 0.0, kCompassN, 1};
    LayOutExtraLines(0, NULL, &kList, &planning, &extra);
    EXPECT_EQ(Lines(extra), (std::vector<std::string>{"17:Route", "18: planning"}));
    // A length of six digits keeps a blank after the word.
    RouteSummary far = {900, 409577.0, 12.0, kCompassN, 0};
    LayOutExtraLines(0, NULL, &kList, &far, &extra);
    EXPECT_EQ(Lines(extra)[1], "18:left 4e+05");
}

// The player's panel under the other blocks: how the savegame is, what was
// collected since the start, the height filter with each height's count.
struct StatusCase {
    const char* name;
    PanelStatus status;
    std::vector<std::string> lines;
};

void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << c.name;
}

class PanelStatusTest : public ::testing::TestWithParam<StatusCase> {};

// Under the blocks that are on, a row apart, wherever their lines are.
TEST(PanelStatusPlaceTest, StandsUnderTheBlocksThatAreOn)
{
    PanelStatus status = {1, 1, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0}};
    InfoView info = NoInfo();
    RouteSummary route = {5, 12345.4, 321.6, kCompassSE, 0};
    const struct {
        const InfoView* info;
        const RouteSummary* route;
        int first;
    } cases[] = {{NULL, NULL, 3}, {&info, NULL, 18}, {NULL, &route, 21}, {&info, &route, 21}};
    for (const auto& c : cases) {
        PanelExtraLines extra;
        LayOutExtraLines(0, c.info, &kList, c.route, &extra);
        AddPanelStatus(&status, &extra);
        ASSERT_GE(extra.count, 2);
        EXPECT_EQ(extra.lines[extra.count - 4].row, c.first);
        EXPECT_STREQ(extra.lines[extra.count - 4].text, "savegame");
    }
}

TEST_P(PanelStatusTest, SaysHowTheSavegameIs)
{
    PanelExtraLines extra;
    LayOutExtraLines(0, NULL, &kList, NULL, &extra);
    AddPanelStatus(&GetParam().status, &extra);
    EXPECT_EQ(Lines(extra), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelStatusTest,
    ::testing::Values(
        StatusCase{"ReadAt", {1, 0, 1, 14, 2, 31, 0, 0, 0, {0, 0, 0}},
                   {"3:read", "4:14:02:31", "5:Collected", "6:so far   0"}},
        StatusCase{"Gone", {1, 1, 1, 14, 2, 31, 12, 0, 0, {0, 0, 0}},
                   {"3:savegame", "4:missing", "5:Collected", "6:so far  12"}},
        StatusCase{"NotReadYet", {1, 0, 0, 0, 0, 0, 3, 0, 0, {0, 0, 0}},
                   {"5:Collected", "6:so far   3"}},
        StatusCase{"ImpossibleTimeIsLeftOut", {1, 0, 1, 25, 0, 0, 0, 0, 0, {0, 0, 0}},
                   {"5:Collected", "6:so far   0"}},
        StatusCase{"HeightsOnly", {0, 1, 1, 1, 1, 1, 5, 1, 3, {120, 7, 1234}},
                   {"7:F: high", "8:low    120", "9:middle   7", "10:high  1234"}},
        StatusCase{"Nothing", {0, 0, 0, 0, 0, 0, 0, 0, 0, {0, 0, 0}}, {}}),
    [](const ::testing::TestParamInfo<StatusCase>& info) { return info.param.name; });

}  // namespace
