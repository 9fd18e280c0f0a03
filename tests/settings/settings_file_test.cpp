// The settings text: records written and read back bit for bit; a table of
// hand edits against what is read and what is written back into them;
// texts that are no settings at all; every cut of a whole text; random
// texts, which must read as something and write back as what they read.
#include "settings/settings_file.h"

#include <stdint.h>
#include <string.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Gives a float's bit pattern, so comparisons tell -0.0 from 0.0 and require a value to read back
// exactly, not just to compare equal.
uint32_t Bits(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Compares every field, the window, view and height filter included, with floats compared by bits.
// The loops that test many texts use it with ASSERT_TRUE.
bool SameSettings(const ViewerSettings& a, const ViewerSettings& b)
{
    return a.infoLayer == b.infoLayer && a.pinSet == b.pinSet && Bits(a.pinX) == Bits(b.pinX) &&
           Bits(a.pinY) == Bits(b.pinY) && a.keepAbove == b.keepAbove &&
           a.playerMode == b.playerMode && strcmp(a.lastSavegame, b.lastSavegame) == 0 &&
           a.heightFilter == b.heightFilter && a.windowKept == b.windowKept &&
           a.windowX == b.windowX && a.windowY == b.windowY && a.windowWidth == b.windowWidth &&
           a.windowHeight == b.windowHeight && a.windowMaximised == b.windowMaximised &&
           a.viewKept == b.viewKept && Bits(a.viewX) == Bits(b.viewX) &&
           Bits(a.viewY) == Bits(b.viewY) && Bits(a.viewZoom) == Bits(b.viewZoom);
}

// Checks the first-version fields one by one, so a failure names the field. Floats are compared by
// bits and printed as numbers.
void ExpectSameSettings(const ViewerSettings& actual, const ViewerSettings& expected)
{
    EXPECT_EQ(actual.infoLayer, expected.infoLayer);
    EXPECT_EQ(actual.pinSet, expected.pinSet);
    EXPECT_EQ(Bits(actual.pinX), Bits(expected.pinX)) << actual.pinX << " " << expected.pinX;
    EXPECT_EQ(Bits(actual.pinY), Bits(expected.pinY)) << actual.pinY << " " << expected.pinY;
    EXPECT_EQ(actual.keepAbove, expected.keepAbove);
    EXPECT_EQ(actual.playerMode, expected.playerMode);
    EXPECT_STREQ(actual.lastSavegame, expected.lastSavegame);
}

// Fills the record with 0x5a bytes before ResetSettings, so a field ResetSettings left unset would
// show as that pattern rather than pass as zero.
ViewerSettings StartValues()
{
    ViewerSettings settings;
    memset(&settings, 0x5a, sizeof settings);
    ResetSettings(&settings);
    return settings;
}

// A record with every field away from its start value, as ParseSettings
// must never leave it.
ViewerSettings Junk()
{
    // Only the seven first-version fields are set. The tests comparing every field rely on
    // ParseSettings to write the rest itself.
    ViewerSettings settings;
    settings.infoLayer = 1;
    settings.pinSet = 1;
    settings.pinX = 77.0f;
    settings.pinY = -77.0f;
    settings.keepAbove = 1;
    settings.playerMode = 1;
    strcpy(settings.lastSavegame, "junk.b");
    return settings;
}

// Starts from ResetSettings, so fields not given keep their start values; strncpy copies at most
// one byte less than the array.
ViewerSettings Record(int infoLayer, int pinSet, float pinX, float pinY, int keepAbove,
                      int playerMode, const std::string& path)
{
    ViewerSettings settings;
    ResetSettings(&settings);
    settings.infoLayer = infoLayer;
    settings.pinSet = pinSet;
    settings.pinX = pinX;
    settings.pinY = pinY;
    settings.keepAbove = keepAbove;
    settings.playerMode = playerMode;
    strncpy(settings.lastSavegame, path.c_str(), sizeof settings.lastSavegame - 1);
    return settings;
}

// The length returned must be the text's strlen and must leave room for the terminator within
// kSettingsTextSize.
std::string Format(const ViewerSettings& settings)
{
    char text[kSettingsTextSize];
    size_t length = FormatSettings(&settings, text, sizeof text);
    EXPECT_GT(length, 0u);
    EXPECT_LT(length, sizeof text);
    EXPECT_EQ(strlen(text), length);
    return std::string(text, length);
}

std::string Merge(const std::string& old, const ViewerSettings& settings)
{
    // The exact length, so that a write past it is caught.
    size_t length = MergeSettings(old.data(), old.size(), &settings, NULL, 0);
    // The first call, with no buffer, returns the length needed. The second must give the same
    // length and put the terminator right at it.
    EXPECT_GT(length, 0u);
    std::vector<char> text(length + 1);
    EXPECT_EQ(MergeSettings(old.data(), old.size(), &settings, text.data(), text.size()), length);
    EXPECT_EQ(text[length], '\0');
    return std::string(text.data(), length);
}

// Reads a copy of exactly the text's length, so a read past it is caught.
SettingsTextKind Parse(const std::string& text, ViewerSettings* read,
                       SettingsTextReport* report = NULL)
{
    // The copy has no terminator, so ParseSettings must stop by the length alone. *read starts as
    // Junk, so any field it does not set shows.
    std::vector<char> bytes(text.begin(), text.end());
    *read = Junk();
    return ParseSettings(bytes.data(), bytes.size(), read, report);
}

// pinY is printed with nine significant digits, the count that lets 1e-7f read back as the same
// float.
const char kFullText[] =
    "hm-package-viewer settings 1\n"
    "infoLayer=1\n"
    "pinSet=1\n"
    "pinX=-250.5\n"
    "pinY=1.00000001e-07\n"
    "keepAbove=0\n"
    "playerMode=1\n"
    "lastSavegame=/home/me/My Saves/slot 1.b\n"
    "end\n";

// The first line of every text the viewer writes, newline included.
const std::string kHeader = "hm-package-viewer settings 1\n";

// The record kFullText holds.
ViewerSettings FullRecord()
{
    return Record(1, 1, -250.5f, 1e-7f, 0, 1, "/home/me/My Saves/slot 1.b");
}

// At start values every first-version key is written, with zeros and an empty path. No
// heightFilter, window or view line appears.
TEST(FormatSettings, WritesTheKnownText)
{
    EXPECT_EQ(Format(FullRecord()), kFullText);
    EXPECT_EQ(Format(StartValues()),
              "hm-package-viewer settings 1\ninfoLayer=0\npinSet=0\npinX=0\npinY=0\n"
              "keepAbove=0\nplayerMode=0\nlastSavegame=\nend\n");
}

struct RoundTripCase {
    const char* name;
    ViewerSettings settings;
};

// Prints the case's name in gtest messages instead of its bytes.
void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

// Formats each record and reads it back whole, with every float equal bit for bit.
TEST_P(SettingsRoundTripTest, ReadsBackBitForBit)
{
    const ViewerSettings& settings = GetParam().settings;
    std::string text = Format(settings);
    ViewerSettings read;
    EXPECT_EQ(Parse(text, &read), kSettingsTextRead) << text;
    ExpectSameSettings(read, settings);
}

// The smallest denormal and the largest finite float, the extremes a printed value must survive.
const float kSmallest = std::numeric_limits<float>::denorm_min();
const float kLargest = std::numeric_limits<float>::max();

// Paths keep leading and trailing blanks, '=', quotes, a final return, a leading #, control bytes
// and bytes above 0x7F exactly as given. PathFillsTheArray is a slash followed by 258 letters. The
// last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Records, SettingsRoundTripTest,
    ::testing::Values(
        RoundTripCase{"Full", FullRecord()},
        RoundTripCase{"StartValues", StartValues()},
        RoundTripCase{"NegativeZeroAndTiny", Record(0, 1, -0.0f, 1e-7f, 1, 0, "a.b")},
        RoundTripCase{"FloatExtremes", Record(1, 1, kSmallest, -kLargest, 1, 1, "")},
        RoundTripCase{"NeedsNineDigits", Record(1, 1, 0.1f, 16777217.0f / 3.0f, 0, 0, "")},
        RoundTripCase{"PathWithOddBytes",
                      Record(0, 0, 0.0f, 0.0f, 0, 0,
                             " lead and trail =x=y= \xc3\xa9t\xc3\xa9\r\t\x01\xff.b ")},
        RoundTripCase{"PathInQuotes", Record(0, 0, 0.0f, 0.0f, 0, 0, "\"quoted\"")},
        RoundTripCase{"PathEndsWithReturn", Record(0, 0, 0.0f, 0.0f, 0, 0, "a.b\r")},
        RoundTripCase{"PathWithHash", Record(0, 0, 0.0f, 0.0f, 0, 0, "# not a comment.b")},
        RoundTripCase{"PathFillsTheArray",
                      Record(1, 0, 0.0f, 0.0f, 0, 1, "/" + std::string(258, 'p'))},
        RoundTripCase{"WindowsPath",
                      Record(1, 1, 2047.99988f, -2048.0f, 1, 0,
                             "C:\\Users\\me\\Saved Games\\slot=1.b")}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

// Any nonzero switch is written as 1: infoLayer 7, pinSet -1 and keepAbove 2 all read back as 1.
TEST(FormatSettings, WritesSwitchesAsZeroOrOne)
{
    ViewerSettings read;
    EXPECT_EQ(Parse(Format(Record(7, -1, 1.0f, 2.0f, 2, 0, "")), &read), kSettingsTextRead);
    ExpectSameSettings(read, Record(1, 1, 1.0f, 2.0f, 1, 0, ""));
}

// Both writers refuse a pin coordinate that is not finite, a newline in the path, and a path
// filling its whole array with no terminator. Each returns 0 and leaves an empty string.
TEST(FormatSettings, RefusesWhatWouldNotReadBack)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    ViewerSettings unterminated = FullRecord();
    memset(unterminated.lastSavegame, 'u', sizeof unterminated.lastSavegame);
    const ViewerSettings refused[] = {
        Record(1, 1, nan, 0.0f, 0, 0, ""),
        Record(1, 1, 0.0f, inf, 0, 0, ""),
        Record(1, 1, 0.0f, -inf, 0, 0, ""),
        Record(0, 0, 0.0f, 0.0f, 0, 0, "two\nlines.b"),
        Record(0, 0, 0.0f, 0.0f, 0, 0, "ends with a newline\n"),
        unterminated,
    };
    for (const ViewerSettings& settings : refused) {
        char text[kSettingsTextSize];
        // A marker goes in first, so the empty string proves the refusal wrote to the buffer.
        strcpy(text, "untouched");
        EXPECT_EQ(FormatSettings(&settings, text, sizeof text), 0u);
        EXPECT_STREQ(text, "");
        strcpy(text, "untouched");
        EXPECT_EQ(MergeSettings(kFullText, strlen(kFullText), &settings, text, sizeof text), 0u);
        EXPECT_STREQ(text, "");
    }
}

// As snprintf does, a short buffer gets as much as fits with a terminator, and the return is the
// length the whole text needs.
TEST(FormatSettings, TellsTheWholeLengthWhenTheRoomIsShort)
{
    ViewerSettings settings = FullRecord();
    size_t whole = strlen(kFullText);
    // With no buffer only the length is computed.
    EXPECT_EQ(FormatSettings(&settings, NULL, 0), whole);
    char text[40];
    memset(text, 'x', sizeof text);
    EXPECT_EQ(FormatSettings(&settings, text, sizeof text), whole);
    // 40 bytes hold the first 39 characters and the NUL.
    EXPECT_EQ(std::string(text), std::string(kFullText, sizeof text - 1));
}

// Uses the values with the longest printed forms: a negative float with nine digits and an
// exponent, the negative smallest normal, and a 259-byte path. The text must still fit
// kSettingsTextSize.
TEST(FormatSettings, TheLongestRecordFitsTheTextSize)
{
    ViewerSettings settings =
        Record(1, 1, -1.23456789e38f, -1.17549435e-38f, 1, 1, " " + std::string(258, 'p'));
    char text[kSettingsTextSize];
    size_t length = FormatSettings(&settings, text, sizeof text);
    EXPECT_GT(length, 0u);
    EXPECT_LT(length, kSettingsTextSize);
}

// What a user makes of the file in an editor. Each text is read, then the
// record kNew is written into it: the known keys get their new values where
// they stood, everything else stays.
struct HandEdit {
    const char* name;
    std::string text;
    ViewerSettings read;
    int passedOver;       // 0: read whole
    int firstPassedOver;  // its line
    std::string written;  // kNew written into the text
};

void PrintTo(const HandEdit& c, std::ostream* os)
{
    *os << c.name;
}

// Written into every hand-edited text; its pin prints short, as pinX=10 and pinY=20.5.
const ViewerSettings kNew = Record(0, 1, 10.0f, 20.5f, 1, 0, "new.b");
// The lines of kNew that a text lacks, in the order they are added.
const std::string kNewPin = "pinSet=1\npinX=10\npinY=20.5\n";
// Missing keys are added in the order infoLayer, pinSet, pinX, pinY, keepAbove, playerMode,
// lastSavegame, leaving out those the text already has.
const std::string kNewTail = "keepAbove=1\nplayerMode=0\nlastSavegame=new.b\n";

class HandEditTest : public ::testing::TestWithParam<HandEdit> {};

TEST_P(HandEditTest, IsReadAndWrittenBackKeepingTheRest)
{
    const HandEdit& edit = GetParam();
    ViewerSettings read;
    SettingsTextReport report;
    EXPECT_EQ(Parse(edit.text, &read, &report),
              edit.passedOver == 0 ? kSettingsTextRead : kSettingsTextPartlyRead);
    ExpectSameSettings(read, edit.read);
    EXPECT_EQ(report.passedOver, edit.passedOver);
    EXPECT_EQ(report.firstPassedOver, edit.firstPassedOver);

    // Merging kNew must give exactly the expected text, then read back as kNew even where the text
    // was only partly read.
    std::string written = Merge(edit.text, kNew);
    EXPECT_EQ(written, edit.written);
    // What is written reads back as the record written.
    ViewerSettings again;
    EXPECT_NE(Parse(written, &again), kSettingsTextForeign);
    ExpectSameSettings(again, kNew);
}

// The start values, for texts from which nothing is read.
const ViewerSettings kStart = StartValues();

// Reading: blanks around key, = and value are dropped, inner blanks are kept and surrounding
// quotes removed. Keys match with case, so InfoLayer stays unread. Lines after end are read too,
// and a last line without a newline counts only in a text without the header. Writing: the line
// taking a key's value keeps what precedes it and loses trailing blanks. The last line of a key
// given twice takes the value. Missing keys go before end, which is added if absent. A text
// without the header gets one on top, all in the text's own line ending.
INSTANTIATE_TEST_SUITE_P(
    Texts, HandEditTest,
    ::testing::Values(
        HandEdit{"WindowsLineEnds",
                 "hm-package-viewer settings 1\r\ninfoLayer=1\r\nplayerMode=1\r\nend\r\n",
                 Record(1, 0, 0, 0, 0, 1, ""), 0, 0,
                 "hm-package-viewer settings 1\r\ninfoLayer=0\r\nplayerMode=0\r\n"
                 "pinSet=1\r\npinX=10\r\npinY=20.5\r\nkeepAbove=1\r\nlastSavegame=new.b\r\n"
                 "end\r\n"},
        HandEdit{"Comments",
                 "# my settings\n" + kHeader + "\n# the layer, for the hunt\ninfoLayer=1\n"
                 "   # indented\nend\n# after\n",
                 Record(1, 0, 0, 0, 0, 0, ""), 0, 0,
                 "# my settings\n" + kHeader + "\n# the layer, for the hunt\ninfoLayer=0\n"
                 "   # indented\n" + kNewPin + kNewTail + "end\n# after\n"},
        HandEdit{"SpacesAroundEquals",
                 kHeader + "playerMode = 1\n\tkeepAbove\t=\t1  \n  lastSavegame =  a b.b \n",
                 Record(0, 0, 0, 0, 1, 1, "a b.b"), 0, 0,
                 kHeader + "playerMode = 0\n\tkeepAbove\t=\t1\n  lastSavegame =  new.b\n"
                 "infoLayer=0\n" + kNewPin + "end\n"},
        HandEdit{"UnknownKeysAndLines",
                 kHeader + "windowWidth=1024\ninfoLayer=1\nInfoLayer=0\ncolour=red=ish\nend\n",
                 Record(1, 0, 0, 0, 0, 0, ""), 0, 0,
                 kHeader + "windowWidth=1024\ninfoLayer=0\nInfoLayer=0\ncolour=red=ish\n" +
                     kNewPin + kNewTail + "end\n"},
        HandEdit{"NoEnd", kHeader + "infoLayer=1\n", Record(1, 0, 0, 0, 0, 0, ""), 0, 0,
                 kHeader + "infoLayer=0\n" + kNewPin + kNewTail + "end\n"},
        HandEdit{"NoFirstLine", "keepAbove=1\n", Record(0, 0, 0, 0, 1, 0, ""), 0, 0,
                 kHeader + "keepAbove=1\ninfoLayer=0\n" + kNewPin +
                     "playerMode=0\nlastSavegame=new.b\nend\n"},
        // Notepad ends the last line of a new file without a newline.
        HandEdit{"HandWrittenLastLineWithoutNewline", "# by hand\r\nplayerMode=1",
                 Record(0, 0, 0, 0, 0, 1, ""), 0, 0,
                 kHeader.substr(0, kHeader.size() - 1) + "\r\n# by hand\r\nplayerMode=0\r\n"
                 "infoLayer=0\r\npinSet=1\r\npinX=10\r\npinY=20.5\r\nkeepAbove=1\r\n"
                 "lastSavegame=new.b\r\nend\r\n"},
        HandEdit{"ByteOrderMark", "\xef\xbb\xbf" + kHeader + "infoLayer=1\nend\n",
                 Record(1, 0, 0, 0, 0, 0, ""), 0, 0,
                 "\xef\xbb\xbf" + kHeader + "infoLayer=0\n" + kNewPin + kNewTail + "end\n"},
        HandEdit{"OneBadValueAmongGood",
                 kHeader + "infoLayer=7\nkeepAbove=1\nplayerMode=1\nend\n",
                 Record(0, 0, 0, 0, 1, 1, ""), 1, 2,
                 kHeader + "infoLayer=0\nkeepAbove=1\nplayerMode=0\n" + kNewPin +
                     "lastSavegame=new.b\nend\n"},
        // pinX cannot be used: no pin, rather than one made up at 0.
        HandEdit{"PinWithAnUnusableCoordinate",
                 kHeader + "infoLayer=1\npinSet=1\npinX=nan\npinY=5\nplayerMode=1\nend\n",
                 Record(1, 0, 0, 0, 0, 1, ""), 1, 4,
                 kHeader + "infoLayer=0\npinSet=1\npinX=10\npinY=20.5\nplayerMode=0\n" +
                     "keepAbove=1\nlastSavegame=new.b\nend\n"},
        HandEdit{"PinWithoutCoordinates", kHeader + "pinSet=1\nkeepAbove=1\n",
                 Record(0, 0, 0, 0, 1, 0, ""), 1, 2,
                 kHeader + "pinSet=1\nkeepAbove=1\ninfoLayer=0\npinX=10\npinY=20.5\n"
                 "playerMode=0\nlastSavegame=new.b\nend\n"},
        HandEdit{"CoordinatesWithoutPin", kHeader + "pinX=5\npinY=6\n", kStart, 0, 0,
                 kHeader + "pinX=10\npinY=20.5\ninfoLayer=0\npinSet=1\n" + kNewTail + "end\n"},
        // The last usable value counts; its line takes the new value.
        HandEdit{"KeyTwice", kHeader + "infoLayer=1\nplayerMode=1\ninfoLayer=0\ninfoLayer=1\n",
                 Record(1, 0, 0, 0, 0, 1, ""), 0, 0,
                 kHeader + "infoLayer=1\nplayerMode=0\ninfoLayer=0\ninfoLayer=0\n" + kNewPin +
                     "keepAbove=1\nlastSavegame=new.b\nend\n"},
        HandEdit{"KeyTwiceTheLastUnusable", kHeader + "playerMode=1\nplayerMode=yes\n",
                 Record(0, 0, 0, 0, 0, 1, ""), 1, 3,
                 kHeader + "playerMode=1\nplayerMode=0\ninfoLayer=0\n" + kNewPin +
                     "keepAbove=1\nlastSavegame=new.b\nend\n"},
        HandEdit{"LineThatIsNoSetting", kHeader + "playerMode 1\nkeepAbove=1\n",
                 Record(0, 0, 0, 0, 1, 0, ""), 1, 2,
                 kHeader + "playerMode 1\nkeepAbove=1\ninfoLayer=0\n" + kNewPin +
                     "playerMode=0\nlastSavegame=new.b\nend\n"},
        HandEdit{"ValuesInTheirWrittenForms",
                 kHeader + "pinSet=1\npinX=+.5\npinY=-3E2\nlastSavegame=\"  spaced.b \"\n",
                 Record(0, 1, 0.5f, -300.0f, 0, 0, "  spaced.b "), 0, 0,
                 kHeader + "pinSet=1\npinX=10\npinY=20.5\nlastSavegame=new.b\ninfoLayer=0\n"
                 "keepAbove=1\nplayerMode=0\nend\n"},
        // The viewer ends every line it writes; in its own text a last line
        // without a newline was cut short, and its value is not used.
        HandEdit{"OwnTextCutInAValue", kHeader + "infoLayer=1\nkeepAbove=1\npinX=-25",
                 Record(1, 0, 0, 0, 1, 0, ""), 1, 4,
                 kHeader + "infoLayer=0\nkeepAbove=1\npinX=10\npinSet=1\npinY=20.5\n"
                 "playerMode=0\nlastSavegame=new.b\nend\n"},
        HandEdit{"SettingsAfterEnd", kHeader + "end\nkeepAbove=1\n",
                 Record(0, 0, 0, 0, 1, 0, ""), 0, 0,
                 kHeader + "infoLayer=0\n" + kNewPin + "playerMode=0\nlastSavegame=new.b\n"
                 "end\nkeepAbove=1\n"},
        HandEdit{"Empty", "", kStart, 0, 0, Format(kNew)},
        HandEdit{"OnlyComments", "# nothing yet\n", kStart, 0, 0,
                 kHeader + "# nothing yet\ninfoLayer=0\n" + kNewPin + kNewTail + "end\n"}),
    [](const ::testing::TestParamInfo<HandEdit>& info) { return info.param.name; });

struct UnusableValue {
    const char* name;
    std::string from;  // a line of kFullText
    std::string to;    // what a user made of it
};

void PrintTo(const UnusableValue& c, std::ostream* os)
{
    *os << c.name;
}

class UnusableValueTest : public ::testing::TestWithParam<UnusableValue> {};

// kFullText with one value that cannot be used: that field keeps its start
// value (a coordinate takes the whole pin away), the rest is read.
TEST_P(UnusableValueTest, CostsThatValueOnly)
{
    std::string text = kFullText;
    size_t at = text.find(GetParam().from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, GetParam().from.size(), GetParam().to);
    ViewerSettings expected = FullRecord();
    // The key is what precedes '=' in the original line; the expected record puts that field back
    // to its start value.
    std::string key = GetParam().from.substr(0, GetParam().from.find('='));
    if (key == "infoLayer") expected.infoLayer = 0;
    if (key == "playerMode") expected.playerMode = 0;
    if (key == "lastSavegame") expected.lastSavegame[0] = '\0';
    // Any unusable pin line costs the whole pin: no pin, at 0 and 0.
    if (key == "pinSet" || key == "pinX" || key == "pinY") {
        expected.pinSet = 0;
        expected.pinX = 0.0f;
        expected.pinY = 0.0f;
    }
    ViewerSettings read;
    SettingsTextReport report;
    // The edited line makes the text only partly read, never foreign.
    EXPECT_EQ(Parse(text, &read, &report), kSettingsTextPartlyRead);
    ExpectSameSettings(read, expected);
    // Exactly one line is passed over, the edited one.
    EXPECT_EQ(report.passedOver, 1);
}

// Switches take only a single 0 or 1. Pin values must be finite decimal numbers within float range
// with nothing after them, and a 70-digit value is refused. A path longer than the array is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Values, UnusableValueTest,
    ::testing::Values(
        UnusableValue{"SwitchTwo", "infoLayer=1", "infoLayer=2"},
        UnusableValue{"SwitchEmpty", "pinSet=1", "pinSet="},
        UnusableValue{"SwitchWord", "playerMode=1", "playerMode=yes"},
        UnusableValue{"SwitchTwoDigits", "playerMode=1", "playerMode=01"},
        UnusableValue{"PinWord", "pinX=-250.5", "pinX=left"},
        UnusableValue{"PinEmpty", "pinX=-250.5", "pinX="},
        UnusableValue{"PinNan", "pinX=-250.5", "pinX=nan"},
        UnusableValue{"PinInf", "pinY=1.00000001e-07", "pinY=inf"},
        UnusableValue{"PinOverflows", "pinY=1.00000001e-07", "pinY=1e39"},
        UnusableValue{"PinHex", "pinX=-250.5", "pinX=0x1p3"},
        UnusableValue{"PinTrailingJunk", "pinX=-250.5", "pinX=-250.5x"},
        UnusableValue{"PinTwoPoints", "pinX=-250.5", "pinX=-250.5.5"},
        UnusableValue{"PinBareExponent", "pinX=-250.5", "pinX=2e"},
        UnusableValue{"PinBarePoint", "pinX=-250.5", "pinX=."},
        UnusableValue{"PinTooLong", "pinX=-250.5", "pinX=" + std::string(70, '1')},
        UnusableValue{"PathTooLong", "lastSavegame=/home/me/My Saves/slot 1.b",
                      "lastSavegame=" + std::string(260, 'p')}),
    [](const ::testing::TestParamInfo<UnusableValue>& info) { return info.param.name; });

struct ForeignCase {
    const char* name;
    std::string text;
};

void PrintTo(const ForeignCase& c, std::ostream* os)
{
    *os << c.name;
}

class ForeignTextTest : public ::testing::TestWithParam<ForeignCase> {};

// Not read at all: every field at its start value, a reason, and nothing of
// it is written back.
TEST_P(ForeignTextTest, IsNotReadAtAll)
{
    ViewerSettings read;
    SettingsTextReport report;
    EXPECT_EQ(Parse(GetParam().text, &read, &report), kSettingsTextForeign);
    ExpectSameSettings(read, StartValues());
    ASSERT_NE(report.why, nullptr);
    EXPECT_GT(strlen(report.why), 0u);
    // Nothing of a foreign text survives a merge: the result is exactly what FormatSettings writes
    // for kNew.
    EXPECT_EQ(Merge(GetParam().text, kNew), Format(kNew));
}

// Foreign here: a NUL byte after a whole text, a file of another format, a text longer than
// kSettingsTextMax and a header of another version. Also foreign are texts whose first line, apart
// from comments and blanks, is neither the header nor a setting.
INSTANTIATE_TEST_SUITE_P(
    Texts, ForeignTextTest,
    ::testing::Values(
        ForeignCase{"NulInside", std::string(kFullText) + std::string(1, '\0')},
        ForeignCase{"Png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        ForeignCase{"Utf16", std::string("\xff\xfeh\0m\0-\0p\0", 10)},
        ForeignCase{"TooLong", std::string(kFullText) + std::string(kSettingsTextMax, '#')},
        ForeignCase{"LaterVersion", "hm-package-viewer settings 2\ninfoLayer=1\nend\n"},
        ForeignCase{"AnotherProgram", "[Settings]\ninfoLayer=1\n"},
        ForeignCase{"AnotherProgramAfterComments", "# rc\n\nexport PATH\ninfoLayer=1\n"}),
    [](const ::testing::TestParamInfo<ForeignCase>& info) { return info.param.name; });

TEST(ParseSettings, TheLongestTextIsRead)
{
    // A comment fills the text out to exactly kSettingsTextMax bytes, the longest still read.
    std::string text = std::string(kFullText) + "#";
    text += std::string(kSettingsTextMax - text.size(), 'c');
    ViewerSettings read;
    EXPECT_EQ(Parse(text, &read), kSettingsTextRead);
    ExpectSameSettings(read, FullRecord());
}

// What a text cut at `length` must read as: each field whose whole line
// (with its newline) is there, and the pin only when all three of its
// lines are.
ViewerSettings WholeLinesOf(const std::string& text, size_t length)
{
    ViewerSettings expected = StartValues();
    ViewerSettings full = FullRecord();
    int pinLines = 0;
    // Each pass takes one newline that lies before the cut, so its line is whole. The line runs
    // from the previous newline, and its key is what precedes '='.
    for (size_t end = text.find('\n'); end != std::string::npos && end < length;
         end = text.find('\n', end + 1)) {
        std::string line = text.substr(0, end);
        line = line.substr(line.rfind('\n') == std::string::npos ? 0 : line.rfind('\n') + 1);
        // In CRLF text the \r stays at the end of the value, so keys still match.
        std::string key = line.substr(0, line.find('='));
        if (key == "infoLayer") expected.infoLayer = full.infoLayer;
        if (key == "keepAbove") expected.keepAbove = full.keepAbove;
        if (key == "playerMode") expected.playerMode = full.playerMode;
        if (key == "lastSavegame") strcpy(expected.lastSavegame, full.lastSavegame);
        if (key == "pinSet" || key == "pinX" || key == "pinY") pinLines++;
    }
    // The pin counts only when pinSet, pinX and pinY are all whole.
    if (pinLines == 3) {
        expected.pinSet = 1;
        expected.pinX = full.pinX;
        expected.pinY = full.pinY;
    }
    return expected;
}

// Every text shorter than a whole one reads the fields whose lines are
// whole. A cut inside the first line leaves no settings text.
TEST(ParseSettings, EveryCutReadsTheWholeLines)
{
    std::string crlf;
    for (char c : std::string(kFullText)) {
        // The same text with CRLF line ends, cut at every length too.
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    for (const std::string& text : {std::string(kFullText), crlf}) {
        // The header's length without its newline. Cuts from 1 up to one short of it are foreign.
        // The empty text and longer cuts are read, and the header then needs no newline.
        size_t firstLine = kHeader.size() - 1;
        for (size_t length = 0; length < text.size(); length++) {
            ViewerSettings read;
            SettingsTextKind kind = Parse(text.substr(0, length), &read);
            if (length > 0 && length < firstLine) {
                EXPECT_EQ(kind, kSettingsTextForeign) << length;
            } else {
                EXPECT_NE(kind, kSettingsTextForeign) << length;
            }
            ViewerSettings expected = WholeLinesOf(text, length);
            // ASSERT ends the test at the first bad cut instead of reporting every later one.
            ASSERT_TRUE(SameSettings(read, expected)) << "cut at " << length;
        }
    }
}

// Multiplies and adds modulo 2^32, since uint32_t wraps, and returns the top 24 bits of the new
// state.
uint32_t NextRandom(uint32_t* state)
{
    *state = *state * 1664525u + 1013904223u;
    return *state >> 8;
}

// Random texts, most of them made of settings' bytes: whatever is read,
// writing it back into the text reads as the same record, and so does
// writing another record into it.
TEST(MergeSettings, RandomTextsWriteBackWhatTheyRead)
{
    // A fixed seed, so every run builds the same texts and a failing file number names the same
    // text.
    uint32_t state = 2024;
    // Bytes of keys, values, numbers, line ends, blanks, comments and quotes, so random texts
    // often hold lines close to settings.
    const char kLineBytes[] = "pinXY=Set01.e-+\r\n \t#\"endinfoLayer";
    int readTexts = 0;
    for (int file = 0; file < 3000; file++) {
        // Every third text lacks the header and every fifth is arbitrary bytes; each adds up to
        // 299 bytes.
        std::string text = file % 3 == 0 ? "" : kHeader;
        size_t length = NextRandom(&state) % 300;
        for (size_t i = 0; i < length; i++) {
            text += file % 5 == 0 ? (char)(NextRandom(&state) & 0xff)
                                  : kLineBytes[NextRandom(&state) % (sizeof kLineBytes - 1)];
        }
        ViewerSettings read;
        if (Parse(text, &read) == kSettingsTextForeign) {
            // A foreign text leaves the record at its start values.
            ExpectSameSettings(read, StartValues());
            continue;
        }
        readTexts++;
        ViewerSettings again;
        // Writing what was read back into its own text must read as the same record, every field
        // by bits. Writing kNew into it must read as kNew.
        EXPECT_NE(Parse(Merge(text, read), &again), kSettingsTextForeign);
        ASSERT_TRUE(SameSettings(again, read)) << "file " << file;
        EXPECT_NE(Parse(Merge(text, kNew), &again), kSettingsTextForeign);
        ASSERT_TRUE(SameSettings(again, kNew)) << "file " << file;
    }
    // More than a thousand of the 3000 texts must be read, so most of the loop tests merging
    // rather than refusal.
    EXPECT_GT(readTexts, 1000);
}

}  // namespace

namespace {

// The height filter, a key added after the first version: read from 0 to 3
// and nothing else, and written only once it holds a filter or the text has
// it, so that a file of a user who never chose one stays as it was.
struct HeightFilterText {
    const char* name;
    std::string line;  // put before "end" in kFullText
    int read;          // the filter read; -1: the line is passed over
};

void PrintTo(const HeightFilterText& c, std::ostream* os)
{
    *os << c.name;
}

class HeightFilterTextTest : public ::testing::TestWithParam<HeightFilterText> {};

TEST_P(HeightFilterTextTest, IsReadOnlyFromZeroToThree)
{
    std::string text = kFullText;
    // The line goes just before end, among the settings.
    text.insert(text.find("end\n"), GetParam().line);
    ViewerSettings read;
    SettingsTextReport report;
    Parse(text, &read, &report);
    // A passed-over line leaves the start value 0 and counts once in passedOver.
    EXPECT_EQ(read.heightFilter, GetParam().read < 0 ? 0 : GetParam().read);
    EXPECT_EQ(report.passedOver, GetParam().read < 0 ? 1 : 0);
    // What is read is written back, and reads back the same.
    ViewerSettings again;
    // Merging the read record back keeps the filter, 0 included, since the text already has a
    // heightFilter line.
    Parse(Merge(text, read), &again, NULL);
    EXPECT_EQ(again.heightFilter, read.heightFilter);
}

// Huge is beyond an int and is refused, not cut to some value. Spaced shows that blanks around =
// are allowed here, as for the first-version keys.
INSTANTIATE_TEST_SUITE_P(
    Values, HeightFilterTextTest,
    ::testing::Values(HeightFilterText{"All", "heightFilter=0\n", 0},
                      HeightFilterText{"High", "heightFilter=3\n", 3},
                      HeightFilterText{"Spaced", "heightFilter = 2\n", 2},
                      HeightFilterText{"Four", "heightFilter=4\n", -1},
                      HeightFilterText{"Negative", "heightFilter=-1\n", -1},
                      HeightFilterText{"Word", "heightFilter=high\n", -1},
                      HeightFilterText{"Huge", "heightFilter=99999999999\n", -1},
                      HeightFilterText{"Empty", "heightFilter=\n", -1}),
    [](const ::testing::TestParamInfo<HeightFilterText>& info) { return info.param.name; });

TEST(FormatSettings, WritesTheHeightFilterOnceOneIsChosen)
{
    ViewerSettings settings = FullRecord();
    // At 0 no heightFilter line is written.
    EXPECT_EQ(Format(settings).find("heightFilter"), std::string::npos);
    settings.heightFilter = 2;
    std::string text = Format(settings);
    // A chosen filter is written between playerMode and lastSavegame.
    EXPECT_NE(text.find("playerMode=1\nheightFilter=2\nlastSavegame="), std::string::npos)
        << text;
    ViewerSettings read;
    Parse(text, &read, NULL);
    EXPECT_EQ(read.heightFilter, 2);
    // Back to all: the line the file has now is kept, with its new value.
    settings.heightFilter = 0;
    // Merge keeps the heightFilter line the text now has, writing 0 where Format alone would write
    // none.
    EXPECT_NE(Merge(text, settings).find("heightFilter=0\n"), std::string::npos);
}

}  // namespace

namespace {

// Where the player's mode left its window and view: read whole or not at
// all, written only once kept.
struct PlaceText {
    const char* name;
    std::string line;
    bool windowRead;
    bool viewRead;
};

void PrintTo(const PlaceText& c, std::ostream* os)
{
    *os << c.name;
}

class PlaceTextTest : public ::testing::TestWithParam<PlaceText> {};

// A read line sets windowKept or viewKept. A line not read leaves both at 0 and counts once in
// passedOver.
TEST_P(PlaceTextTest, IsReadWholeOrNotAtAll)
{
    std::string text = kFullText;
    text.insert(text.find("end\n"), GetParam().line);
    ViewerSettings read;
    SettingsTextReport report;
    Parse(text, &read, &report);
    EXPECT_EQ(read.windowKept != 0, GetParam().windowRead);
    EXPECT_EQ(read.viewKept != 0, GetParam().viewRead);
    EXPECT_EQ(report.passedOver, GetParam().windowRead || GetParam().viewRead ? 0 : 1);
    ViewerSettings again;
    // The merge of what was read must read back the same first-version fields.
    Parse(Merge(text, read), &again, NULL);
    ExpectSameSettings(again, read);
}

// window takes five comma-separated numbers: x, y, width, height and maximised. view takes three:
// x, y and zoom. Any of these refuses the whole line: a wrong count, a zero size, a maximised flag
// other than 0 or 1, a far-off coordinate, a word, NaN or a zero zoom.
INSTANTIATE_TEST_SUITE_P(
    Values, PlaceTextTest,
    ::testing::Values(PlaceText{"Window", "window=-1280,40,1024,700,1\n", true, false},
                      PlaceText{"View", "view=-250.5,1024,2.75\n", false, true},
                      PlaceText{"WindowShort", "window=10,20,300\n", false, false},
                      PlaceText{"WindowLong", "window=10,20,300,200,0,9\n", false, false},
                      PlaceText{"WindowNoSize", "window=10,20,0,200,0\n", false, false},
                      PlaceText{"WindowMaximisedTwo", "window=10,20,300,200,2\n", false, false},
                      PlaceText{"WindowFarAway", "window=99999999,20,300,200,0\n", false, false},
                      PlaceText{"WindowWords", "window=left,top,300,200,0\n", false, false},
                      PlaceText{"ViewNan", "view=nan,0,2\n", false, false},
                      PlaceText{"ViewZoomZero", "view=0,0,0\n", false, false},
                      PlaceText{"ViewTwo", "view=1,2\n", false, false}),
    [](const ::testing::TestParamInfo<PlaceText>& info) { return info.param.name; });

TEST(FormatSettings, WritesThePlaceOnceKept)
{
    ViewerSettings settings = FullRecord();
    // Neither kept: no window or view line.
    EXPECT_EQ(Format(settings).find("window"), std::string::npos);
    settings.windowKept = 1;
    settings.windowX = -1280;
    settings.windowY = 40;
    settings.windowWidth = 1024;
    settings.windowHeight = 700;
    settings.windowMaximised = 1;
    settings.viewKept = 1;
    settings.viewX = -250.5f;
    settings.viewY = 1e-7f;
    settings.viewZoom = 2.75f;
    std::string text = Format(settings);
    // Once kept, both lines are written next to each other, with the view's y in nine digits like
    // pinY.
    EXPECT_NE(text.find("window=-1280,40,1024,700,1\nview=-250.5,1.00000001e-07,2.75\n"),
              std::string::npos)
        << text;
    ViewerSettings read;
    Parse(text, &read, NULL);
    ExpectSameSettings(read, settings);
}

}  // namespace
