// The settings text: records written and read back bit for bit, the exact
// text, and texts damaged in every way we can think of (every cut, wrong
// values, random bytes), each of which must give the start values whole.
#include "core/settings_file.h"

#include <stdint.h>
#include <string.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

uint32_t Bits(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Compares field by field, the pins by their bits and printed as numbers on failure; lastSavegame
// compares only up to its first NUL, so bytes after the terminator never matter.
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

ViewerSettings StartValues()
{
    ViewerSettings settings;
    // Every byte is set to 0x5a first, so a field that ResetSettings leaves unset shows up as a
    // difference instead of happening to be zero.
    memset(&settings, 0x5a, sizeof settings);
    ResetSettings(&settings);
    return settings;
}

// A record with every field away from its start value, as ParseSettings
// must never leave it after a damaged text.
ViewerSettings Junk()
{
    ViewerSettings settings;
    settings.infoLayer = 1;
    settings.pinSet = 1;
    settings.pinX = 77.0f;
    settings.pinY = -77.0f;
    settings.keepAbove = 1;
    settings.playerMode = 1;
    // A path here as well, so a parse that fails but leaves lastSavegame alone is caught as much
    // as one that leaves a number alone.
    strcpy(settings.lastSavegame, "junk.b");
    return settings;
}

// Starts from ResetSettings so that every byte not set below holds its start value; strncpy copies
// at most one byte fewer than the array, so the last byte keeps what ResetSettings put there and
// the path stays terminated.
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

// Formats into a buffer of kSettingsTextSize and checks that the length is positive, that it fit
// with room for the terminator, and that it equals strlen, that is, that no NUL was written inside
// the text.
std::string Format(const ViewerSettings& settings)
{
    char text[kSettingsTextSize];
    size_t length = FormatSettings(&settings, text, sizeof text);
    EXPECT_GT(length, 0u);
    EXPECT_LT(length, sizeof text);
    EXPECT_EQ(strlen(text), length);
    return std::string(text, length);
}

// The exact text FullRecord must give: -250.5 is written without trailing zeros, while 1e-7f needs
// nine significant digits, 1.00000001e-07, to come back to the same float.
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

ViewerSettings FullRecord()
{
    return Record(1, 1, -250.5f, 1e-7f, 0, 1, "/home/me/My Saves/slot 1.b");
}

TEST(FormatSettings, WritesTheKnownText)
{
    EXPECT_EQ(Format(FullRecord()), kFullText);
    // Start values are written as zeros and an empty lastSavegame, all keys present and in the
    // same order.
    EXPECT_EQ(Format(StartValues()),
              "hm-package-viewer settings 1\ninfoLayer=0\npinSet=0\npinX=0\npinY=0\n"
              "keepAbove=0\nplayerMode=0\nlastSavegame=\nend\n");
}

struct RoundTripCase {
    const char* name;
    ViewerSettings settings;
};

// GoogleTest prints a parameter with this, by its name, instead of dumping the bytes of the whole
// record.
void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(SettingsRoundTripTest, ReadsBackBitForBit)
{
    const ViewerSettings& settings = GetParam().settings;
    std::string text = Format(settings);
    // Parsing into Junk means that any field the parser fails to set differs from the expected
    // record.
    ViewerSettings read = Junk();
    ASSERT_EQ(ParseSettings(text.data(), text.size(), &read), 1) << text;
    ExpectSameSettings(read, settings);
}

// The smallest denormal and the largest finite float, the ends of what the text must carry.
const float kSmallest = std::numeric_limits<float>::denorm_min();
const float kLargest = std::numeric_limits<float>::max();

// Negative zero is told apart only through Bits; the odd-bytes path has spaces at both ends, '='
// signs, UTF-8, CR, tab, 0x01 and 0xff, all of which must come back unchanged; the Windows path
// has an '=' in its value, so a line splits at its first '='.
INSTANTIATE_TEST_SUITE_P(
    Records, SettingsRoundTripTest,
    ::testing::Values(
        RoundTripCase{"Full", FullRecord()},
        RoundTripCase{"StartValues", StartValues()},
        RoundTripCase{"NegativeZeroAndTiny", Record(0, 1, -0.0f, 1e-7f, 1, 0, "a.b")},
        RoundTripCase{"FloatExtremes", Record(1, 1, kSmallest, -kLargest, 1, 1, "")},
        RoundTripCase{"NeedsNineDigits", Record(1, 1, 0.1f, 16777217.0f / 3.0f, 0, 0, "")},
        RoundTripCase{"PathWithOddBytes",
                      Record(0, 0, 3.0f, 4.0f, 0, 0,
                             " lead and trail =x=y= \xc3\xa9t\xc3\xa9\r\t\x01\xff.b ")},
        RoundTripCase{"PathFillsTheArray",
                      Record(1, 0, 0.0f, 0.0f, 0, 1, "/" + std::string(258, 'p'))},
        RoundTripCase{"WindowsPath",
                      Record(1, 1, 2047.99988f, -2048.0f, 1, 0,
                             "C:\\Users\\me\\Saved Games\\slot=1.b")}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

TEST(FormatSettings, WritesSwitchesAsZeroOrOne)
{
    // Nonzero switches such as 7, -1 and 2 are all written as 1 and so read back as 1; the pins
    // pass through unchanged.
    ViewerSettings settings = Record(7, -1, 1.0f, 2.0f, 2, 0, "");
    ViewerSettings read = Junk();
    std::string text = Format(settings);
    ASSERT_EQ(ParseSettings(text.data(), text.size(), &read), 1);
    ExpectSameSettings(read, Record(1, 1, 1.0f, 2.0f, 1, 0, ""));
}

TEST(FormatSettings, RefusesWhatWouldNotReadBack)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Every byte of lastSavegame is 'u', so the path has no terminator anywhere in the array.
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
        // Starts out non-empty, so the check below proves a refused record leaves an empty string
        // in the buffer rather than leaving it untouched.
        strcpy(text, "untouched");
        EXPECT_EQ(FormatSettings(&settings, text, sizeof text), 0u);
        EXPECT_STREQ(text, "");
    }
}

TEST(FormatSettings, TellsTheWholeLengthWhenTheRoomIsShort)
{
    ViewerSettings settings = FullRecord();
    size_t whole = strlen(kFullText);
    // Like snprintf: with no buffer, the return value is the full length the text needs.
    EXPECT_EQ(FormatSettings(&settings, NULL, 0), whole);
    char text[40];
    memset(text, 'x', sizeof text);
    // With 40 bytes the call still returns the whole length, writes the first 39 bytes of
    // kFullText, and ends them with a NUL.
    EXPECT_EQ(FormatSettings(&settings, text, sizeof text), whole);
    EXPECT_EQ(std::string(text), std::string(kFullText, sizeof text - 1));
}

TEST(FormatSettings, TheLongestRecordFitsTheTextSize)
{
    // Each field at its widest: negative nine-digit mantissas with two-digit exponents and a
    // 259-byte path; it must still fit below kSettingsTextSize, so that buffer size is always
    // enough.
    ViewerSettings settings =
        Record(1, 1, -1.23456789e38f, -1.17549435e-38f, 1, 1, std::string(259, 'p'));
    char text[kSettingsTextSize];
    size_t length = FormatSettings(&settings, text, sizeof text);
    EXPECT_GT(length, 0u);
    EXPECT_LT(length, kSettingsTextSize);
}

// Every text shorter than a whole one: no "end" line, or an end line with no
// newline, or a value cut short; none of it may come through.
TEST(ParseSettings, EveryCutGivesTheStartValues)
{
    const std::string texts[] = {
        kFullText,
        Format(StartValues()),
        "hm-package-viewer settings 1\nfuture=1\ninfoLayer=1\nend\n",
    };
    for (const std::string& text : texts) {
        ViewerSettings whole = Junk();
        ASSERT_EQ(ParseSettings(text.data(), text.size(), &whole), 1);
        // Every length from 0 to one short of the whole: each cut lacks at least the final newline
        // after "end", and so must return 0.
        for (size_t length = 0; length < text.size(); length++) {
            // A copy of exactly that length, so that a read past it is caught.
            std::vector<char> cut(text.begin(), text.begin() + (long)length);
            ViewerSettings read = Junk();
            EXPECT_EQ(ParseSettings(cut.data(), cut.size(), &read), 0) << length;
            // Must be the start values in every field, never the values parsed before the cut.
            ExpectSameSettings(read, StartValues());
        }
    }
}

struct DamagedCase {
    const char* name;
    std::string text;
};

void PrintTo(const DamagedCase& c, std::ostream* os)
{
    *os << c.name;
}

// kFullText with `from` replaced by `to`, once.
std::string Replaced(const std::string& from, const std::string& to)
{
    std::string text = kFullText;
    size_t at = text.find(from);
    // Records which `from` was missing before replace throws std::out_of_range on npos, so the
    // failing case is named.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

class DamagedSettingsTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedSettingsTest, GivesTheStartValuesWhole)
{
    const std::string& text = GetParam().text;
    // Exactly the text's bytes, with no NUL after them as a std::string keeps, so a parser reading
    // one byte too far is caught.
    std::vector<char> bytes(text.begin(), text.end());
    ViewerSettings read = Junk();
    EXPECT_EQ(ParseSettings(bytes.data(), bytes.size(), &read), 0);
    ExpectSameSettings(read, StartValues());
}

const std::string kHeader = "hm-package-viewer settings 1\n";

// The format is strict: the header exactly as written and only version 1, LF line ends only,
// switches exactly "0" or "1", pins only as plain finite decimals, bounded lengths, no NUL, each
// known key at most once, no empty or '='-less line, and nothing after "end".
INSTANTIATE_TEST_SUITE_P(
    Texts, DamagedSettingsTest,
    ::testing::Values(
        DamagedCase{"Empty", ""},
        DamagedCase{"OtherVersion", Replaced("settings 1\n", "settings 2\n")},
        DamagedCase{"VersionZero", Replaced("settings 1\n", "settings 0\n")},
        DamagedCase{"OtherProgram", Replaced("hm-package-viewer", "hm-package-tool")},
        DamagedCase{"HeaderWithSpace", Replaced("settings 1\n", "settings 1 \n")},
        DamagedCase{"HeaderNotFirst", "infoLayer=1\n" + std::string(kFullText)},
        DamagedCase{"NoEnd", Replaced("end\n", "")},
        DamagedCase{"EndTwice", std::string(kFullText) + "end\n"},
        DamagedCase{"AfterEnd", std::string(kFullText) + "infoLayer=0\n"},
        DamagedCase{"ByteAfterEnd", std::string(kFullText) + "x"},
        DamagedCase{"EndWithSpace", Replaced("end\n", "end \n")},
        DamagedCase{"WindowsLineEnds", Replaced("infoLayer=1\n", "infoLayer=1\r\n")},
        DamagedCase{"SwitchTwo", Replaced("infoLayer=1", "infoLayer=2")},
        DamagedCase{"SwitchEmpty", Replaced("pinSet=1", "pinSet=")},
        DamagedCase{"SwitchWord", Replaced("keepAbove=0", "keepAbove=no")},
        DamagedCase{"SwitchTwoDigits", Replaced("playerMode=1", "playerMode=01")},
        DamagedCase{"PinWord", Replaced("pinX=-250.5", "pinX=left")},
        DamagedCase{"PinEmpty", Replaced("pinX=-250.5", "pinX=")},
        DamagedCase{"PinNan", Replaced("pinX=-250.5", "pinX=nan")},
        DamagedCase{"PinInf", Replaced("pinY=1.00000001e-07", "pinY=inf")},
        DamagedCase{"PinOverflows", Replaced("pinY=1.00000001e-07", "pinY=1e39")},
        DamagedCase{"PinHex", Replaced("pinX=-250.5", "pinX=0x1p3")},
        DamagedCase{"PinLeadingSpace", Replaced("pinX=-250.5", "pinX= 250.5")},
        DamagedCase{"PinTrailingJunk", Replaced("pinX=-250.5", "pinX=-250.5x")},
        DamagedCase{"PinTwoPoints", Replaced("pinX=-250.5", "pinX=-250.5.5")},
        DamagedCase{"PinBareExponent", Replaced("pinX=-250.5", "pinX=2e")},
        DamagedCase{"PinBarePoint", Replaced("pinX=-250.5", "pinX=2.")},
        DamagedCase{"PinTooLong", Replaced("pinX=-250.5", "pinX=" + std::string(40, '1'))},
        DamagedCase{"PathTooLong",
                    Replaced("lastSavegame=/home/me/My Saves/slot 1.b",
                             "lastSavegame=" + std::string(260, 'p'))},
        DamagedCase{"NulInPath", Replaced("My Saves", std::string("My\0Saves", 8))},
        DamagedCase{"NulAfterEnd", std::string(kFullText) + std::string(1, '\0')},
        DamagedCase{"KeyTwice", Replaced("pinSet=1\n", "pinSet=1\npinSet=1\n")},
        DamagedCase{"LineWithoutEquals", Replaced("keepAbove=0\n", "keepAbove=0\nkeepAbove\n")},
        DamagedCase{"EmptyLine", Replaced("keepAbove=0\n", "keepAbove=0\n\n")},
        DamagedCase{"EmptyKey", Replaced("keepAbove=0\n", "keepAbove=0\n=1\n")},
        DamagedCase{"OnlyHeader", kHeader},
        DamagedCase{"Garbage", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

TEST(ParseSettings, UnknownKeysArePassedOver)
{
    // Unknown keys are skipped even when they are repeated, differ from a known key only in case
    // (InfoLayer), hold a second '=' or have an empty value.
    const std::string text = kHeader +
                             "windowWidth=1024\n"
                             "infoLayer=1\n"
                             "colour=red=ish\n"
                             "pinSet=1\n"
                             "pinX=-250.5\n"
                             "x=\n"
                             "pinY=1.00000001e-07\n"
                             "keepAbove=0\n"
                             "playerMode=1\n"
                             "lastSavegame=/home/me/My Saves/slot 1.b\n"
                             "windowWidth=1024\n"
                             "InfoLayer=0\n"
                             "end\n";
    ViewerSettings read = Junk();
    ASSERT_EQ(ParseSettings(text.data(), text.size(), &read), 1);
    ExpectSameSettings(read, FullRecord());
}

TEST(ParseSettings, MissingKeysKeepTheirStartValues)
{
    // Only pinX and lastSavegame are given; every other field ends at its start value, not at
    // Junk's.
    const std::string text = kHeader + "pinX=5\nlastSavegame=x.b\nend\n";
    ViewerSettings read = Junk();
    ASSERT_EQ(ParseSettings(text.data(), text.size(), &read), 1);
    ExpectSameSettings(read, Record(0, 0, 5.0f, 0.0f, 0, 0, "x.b"));

    // A header followed directly by "end" is a whole, valid text that gives the start values.
    const std::string bare = kHeader + "end\n";
    read = Junk();
    ASSERT_EQ(ParseSettings(bare.data(), bare.size(), &read), 1);
    ExpectSameSettings(read, StartValues());
}

// The order of the keys is free.
TEST(ParseSettings, KeysInAnyOrder)
{
    const std::string text = kHeader +
                             "lastSavegame=/home/me/My Saves/slot 1.b\n"
                             "playerMode=1\npinY=1.00000001e-07\nkeepAbove=0\n"
                             "pinX=-250.5\npinSet=1\ninfoLayer=1\nend\n";
    ViewerSettings read = Junk();
    ASSERT_EQ(ParseSettings(text.data(), text.size(), &read), 1);
    ExpectSameSettings(read, FullRecord());
}

uint32_t NextRandom(uint32_t* state)
{
    *state = *state * 1664525u + 1013904223u;
    return *state >> 8;
}

// A folder's worth of files of random bytes, and as many that start like a
// settings file and go on with random lines.
TEST(ParseSettings, RandomBytesGiveTheStartValues)
{
    // A fixed seed makes every run test the same 2000 files, so a failing file number can be
    // reproduced.
    uint32_t state = 2024;
    for (int file = 0; file < 2000; file++) {
        // Even files are random from their first byte; odd files begin with a valid header, so the
        // parser gets past its first check.
        std::string text = file % 2 == 0 ? "" : kHeader;
        size_t length = NextRandom(&state) % 600;
        for (size_t i = 0; i < length; i++) {
            // Half the odd files are made of key-like bytes, '=' and newlines.
            const char kLineBytes[] = "pinXY=01.e-\nend";
            text += file % 4 == 3 ? kLineBytes[NextRandom(&state) % (sizeof kLineBytes - 1)]
                                  : (char)(NextRandom(&state) & 0xff);
        }
        std::vector<char> bytes(text.begin(), text.end());
        ViewerSettings read = Junk();
        EXPECT_EQ(ParseSettings(bytes.data(), bytes.size(), &read), 0) << "file " << file;
        ExpectSameSettings(read, StartValues());
    }
}

}  // namespace
