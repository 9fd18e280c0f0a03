// The settings text is read line by line into a record of its own, which
// replaces the caller's only when the whole text has been read; any refusal
// on the way leaves the start values.
#include "core/settings_file.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// FormatSettings writes this as the first line, and ParseInto refuses any text that starts
// otherwise.
static const char kHeaderLine[] = "hm-package-viewer settings 1";
static const char kEndLine[] = "end";

// The longest number FormatSettings writes is 15 characters
// ("-1.23456789e+38"); a longer value is not one of ours.
static const size_t kNumberMax = 31;

// One line of the text, without its newline.
struct SettingsLine {
    // Points into the caller's text, which has no terminator here, so every comparison goes by
    // length.
    const char* start;
    size_t length;
};

// The length check comes first, so memcmp never reads past the line; "pinXY" does not match
// "pinX".
static int LineIs(const SettingsLine* line, const char* expected)
{
    return line->length == strlen(expected) && memcmp(line->start, expected, line->length) == 0;
}

// The line at *pos, which must end with a newline inside the text; *pos
// moves past it.
static int NextLine(const char* text, size_t length, size_t* pos, SettingsLine* line)
{
    if (*pos >= length) {
        return 0;
    }
    // A last line without a newline is never returned, so a text ending in "end" with no newline
    // is refused.
    const char* newline = (const char*)memchr(text + *pos, '\n', length - *pos);
    if (newline == NULL) {
        return 0;
    }
    line->start = text + *pos;
    line->length = (size_t)(newline - line->start);
    *pos += line->length + 1;
    return 1;
}

static int ParseSwitch(const SettingsLine* value, int* flag)
{
    // Only "0" or "1" is accepted; "", "01" and "2" are refused.
    if (value->length != 1 || (value->start[0] != '0' && value->start[0] != '1')) {
        return 0;
    }
    *flag = value->start[0] - '0';
    return 1;
}

static size_t SkipDigits(const char* text, size_t at)
{
    // Stops at the terminator, which the callers' copies always end with.
    while (text[at] >= '0' && text[at] <= '9') {
        at++;
    }
    return at;
}

// The form %.9g writes: -?D+(.D+)?([eE][+-]?D+)?. Checked before strtof,
// which would also take spaces, "inf", "nan" and hexadecimal.
static int IsDecimalNumber(const char* text)
{
    // Only a minus sign may lead, so "+5" is refused, and so are ".5" and "5." for want of digits
    // on one side of the point.
    size_t at = text[0] == '-' ? 1 : 0;
    size_t digits = SkipDigits(text, at);
    if (digits == at) {
        return 0;
    }
    at = digits;
    if (text[at] == '.') {
        digits = SkipDigits(text, at + 1);
        if (digits == at + 1) {
            return 0;
        }
        at = digits;
    }
    if (text[at] == 'e' || text[at] == 'E') {
        at++;
        if (text[at] == '+' || text[at] == '-') {
            at++;
        }
        digits = SkipDigits(text, at);
        if (digits == at) {
            return 0;
        }
        at = digits;
    }
    // Anything after the number is refused, for example "1.5x".
    return text[at] == '\0';
}

static int ParseCoordinate(const SettingsLine* value, float* coordinate)
{
    // The limit is checked before the copy, so number always has room for the terminator.
    if (value->length == 0 || value->length > kNumberMax) {
        return 0;
    }
    char number[kNumberMax + 1];
    memcpy(number, value->start, value->length);
    number[value->length] = '\0';
    if (!IsDecimalNumber(number)) {
        return 0;
    }
    *coordinate = strtof(number, NULL);
    // "1e39" passes the form check, but strtof overflows to infinity and isfinite refuses it.
    return isfinite(*coordinate);
}

static int ParsePath(const SettingsLine* value, char* path, size_t size)
{
    // The terminator needs a byte, so the longest path kept is size - 1 characters. An empty value
    // gives an empty path.
    if (value->length >= size) {
        return 0;
    }
    memcpy(path, value->start, value->length);
    path[value->length] = '\0';
    return 1;
}

// The keys this version knows, each allowed once.
enum SettingsKey {
    kKeyInfoLayer,
    kKeyPinSet,
    kKeyPinX,
    kKeyPinY,
    kKeyKeepAbove,
    kKeyPlayerMode,
    kKeyLastSavegame,
    kKeyCount,
    // kKeyUnknown equals kKeyCount, so it has no slot in seen or kKeyNames.
    kKeyUnknown = kKeyCount,
};

// The order must match SettingsKey, because FindKey returns an index into this table.
static const char* const kKeyNames[kKeyCount] = {
    "infoLayer", "pinSet", "pinX", "pinY", "keepAbove", "playerMode", "lastSavegame",
};

static SettingsKey FindKey(const SettingsLine* key)
{
    for (int k = 0; k < kKeyCount; k++) {
        if (LineIs(key, kKeyNames[k])) {
            return (SettingsKey)k;
        }
    }
    return kKeyUnknown;
}

static int ParseValue(SettingsKey key, const SettingsLine* value, ViewerSettings* settings)
{
    switch (key) {
    case kKeyInfoLayer:
        return ParseSwitch(value, &settings->infoLayer);
    case kKeyPinSet:
        return ParseSwitch(value, &settings->pinSet);
    case kKeyPinX:
        return ParseCoordinate(value, &settings->pinX);
    case kKeyPinY:
        return ParseCoordinate(value, &settings->pinY);
    case kKeyKeepAbove:
        return ParseSwitch(value, &settings->keepAbove);
    case kKeyPlayerMode:
        return ParseSwitch(value, &settings->playerMode);
    case kKeyLastSavegame:
        return ParsePath(value, settings->lastSavegame, sizeof settings->lastSavegame);
    default:
        // Unknown keys are skipped and are not tracked in seen, so they may repeat.
        return 1;  // a later version's key
    }
}

// Reads the whole text into *settings, which starts at the start values.
static int ParseInto(const char* text, size_t length, ViewerSettings* settings)
{
    // A NUL inside the text is refused because ParsePath would otherwise keep a path cut short at
    // it.
    if (length == 0 || memchr(text, '\0', length) != NULL) {
        return 0;
    }
    size_t pos = 0;
    SettingsLine line;
    if (!NextLine(text, length, &pos, &line) || !LineIs(&line, kHeaderLine)) {
        return 0;
    }
    // Only known keys are tracked, and a second line for one of them refuses the whole text.
    int seen[kKeyCount] = {0};
    while (NextLine(text, length, &pos, &line)) {
        if (LineIs(&line, kEndLine)) {
            // "end" must be the last bytes, so "end\nx\n" is refused.
            return pos == length;
        }
        const char* equals = (const char*)memchr(line.start, '=', line.length);
        // The first '=' splits the line, so a value may hold '=' itself, as a path may. A key may
        // not be empty.
        if (equals == NULL || equals == line.start) {
            return 0;
        }
        SettingsLine key = {line.start, (size_t)(equals - line.start)};
        // For "pinX=3", the line is 6 long and the key is 4, so the value is 1.
        SettingsLine value = {equals + 1, line.length - key.length - 1};
        SettingsKey known = FindKey(&key);
        if (known != kKeyUnknown) {
            if (seen[known]) {
                return 0;
            }
            seen[known] = 1;
        }
        if (!ParseValue(known, &value, settings)) {
            return 0;
        }
    }
    // Keys that never appear keep the start values, but a text that stops before "end" is refused.
    return 0;  // no "end" line
}

void ResetSettings(ViewerSettings* settings)
{
    // The start values are all zero: layers off, no pin at 0,0, and an empty path.
    memset(settings, 0, sizeof *settings);
}

size_t FormatSettings(const ViewerSettings* settings, char* text, size_t size)
{
    const char* path = settings->lastSavegame;
    // The path needs a terminator inside its array and no newline. A newline would start a new
    // line that ParseInto reads as another key or refuses.
    const char* pathEnd = (const char*)memchr(path, '\0', sizeof settings->lastSavegame);
    if (!isfinite(settings->pinX) || !isfinite(settings->pinY) || pathEnd == NULL ||
        memchr(path, '\n', (size_t)(pathEnd - path)) != NULL) {
        if (size > 0) {
            text[0] = '\0';
        }
        return 0;
    }
    // Flags are written as != 0, so any nonzero value becomes the "1" that ParseSwitch accepts.
    // %.9g gives enough digits for a float to read back exactly. When size is too small, snprintf
    // cuts the text but still returns the full length.
    int length = snprintf(text, size,
                          "%s\n"
                          "infoLayer=%d\n"
                          "pinSet=%d\n"
                          "pinX=%.9g\n"
                          "pinY=%.9g\n"
                          "keepAbove=%d\n"
                          "playerMode=%d\n"
                          "lastSavegame=%s\n"
                          "%s\n",
                          kHeaderLine, settings->infoLayer != 0, settings->pinSet != 0,
                          (double)settings->pinX, (double)settings->pinY,
                          settings->keepAbove != 0, settings->playerMode != 0, path, kEndLine);
    return length > 0 ? (size_t)length : 0;
}

int ParseSettings(const char* text, size_t length, ViewerSettings* out)
{
    // The text is parsed into a local record, so on refusal out is reset to the start values
    // rather than left as it was.
    ViewerSettings read;
    ResetSettings(&read);
    if (!ParseInto(text, length, &read)) {
        ResetSettings(out);
        return 0;
    }
    *out = read;
    return 1;
}
