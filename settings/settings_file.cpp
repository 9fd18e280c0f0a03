// The settings text, one line at a time. Reading and writing share one
// description of a line (LineParts), so the line a value is read from is the
// line its new value is written to.
#include "settings/settings_file.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static const char kHeaderLine[] = "hm-package-viewer settings 1";
// A header of any version starts so; only version 1 is read.
static const char kHeaderStart[] = "hm-package-viewer settings";
static const char kEndLine[] = "end";
static const char kByteOrderMark[] = "\xef\xbb\xbf";

// Longer numbers are not one of ours nor a user's.
static const size_t kNumberMax = 63;

// The keys this version knows.
enum SettingsKey {
    kKeyInfoLayer,
    kKeyPinSet,
    kKeyPinX,
    kKeyPinY,
    kKeyKeepAbove,
    kKeyPlayerMode,
    kKeyHeightFilter,
    kKeyWindow,
    kKeyView,
    kKeyLastSavegame,
    kKeyCount,
    kKeyUnknown = kKeyCount,
};

static const char* const kKeyNames[kKeyCount] = {
    "infoLayer", "pinSet", "pinX", "pinY", "keepAbove", "playerMode", "heightFilter",
    "window", "view", "lastSavegame",
};

enum LineKind {
    kLineBlank,
    kLineComment,
    kLineHeader,       // the first line, version 1
    kLineOtherHeader,  // the first line of another version
    kLineEnd,
    kLineSetting,      // key=value, the key known or not
    kLineOther,        // none of these
};

// One line of the text and what it is.
struct LineParts {
    const char* start;   // the line, without its ending
    size_t length;
    const char* ending;  // "\n", "\r\n", or "" for a last line without one
    LineKind kind;
    SettingsKey key;           // kLineSetting: the key, or kKeyUnknown
    size_t valueAt;            // kLineSetting: where the value starts in the line
    const char* value;         // kLineSetting: the value, spaces and quotes taken off
    size_t valueLength;
};

// Walks the lines of a text, past a byte order mark at its start.
struct LineWalk {
    const char* text;
    size_t length;
    size_t pos;
    int number;  // of the line last given, from 1
};

static int IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

static int Equals(const char* start, size_t length, const char* expected)
{
    return length == strlen(expected) && memcmp(start, expected, length) == 0;
}

static void Trim(const char** start, size_t* length)
{
    while (*length > 0 && IsBlank(**start)) {
        (*start)++;
        (*length)--;
    }
    while (*length > 0 && IsBlank((*start)[*length - 1])) {
        (*length)--;
    }
}

static SettingsKey FindKey(const char* start, size_t length)
{
    for (int k = 0; k < kKeyCount; k++) {
        if (Equals(start, length, kKeyNames[k])) {
            return (SettingsKey)k;
        }
    }
    return kKeyUnknown;
}

static void ClassifyLine(LineParts* line)
{
    const char* bare = line->start;
    size_t bareLength = line->length;
    Trim(&bare, &bareLength);
    line->key = kKeyUnknown;
    if (bareLength == 0) {
        line->kind = kLineBlank;
        return;
    }
    if (bare[0] == '#') {
        line->kind = kLineComment;
        return;
    }
    if (Equals(bare, bareLength, kHeaderLine)) {
        line->kind = kLineHeader;
        return;
    }
    if (bareLength >= strlen(kHeaderStart) &&
        memcmp(bare, kHeaderStart, strlen(kHeaderStart)) == 0) {
        line->kind = kLineOtherHeader;
        return;
    }
    if (Equals(bare, bareLength, kEndLine)) {
        line->kind = kLineEnd;
        return;
    }
    const char* equals = (const char*)memchr(bare, '=', bareLength);
    const char* key = bare;
    size_t keyLength = equals == NULL ? 0 : (size_t)(equals - bare);
    Trim(&key, &keyLength);
    if (keyLength == 0) {
        line->kind = kLineOther;
        return;
    }
    line->kind = kLineSetting;
    line->key = FindKey(key, keyLength);
    // The value starts after '=' and the blanks that follow it; what stands
    // before it is kept when a new value is written.
    const char* value = equals + 1;
    const char* lineEnd = line->start + line->length;
    while (value < lineEnd && IsBlank(*value)) {
        value++;
    }
    line->valueAt = (size_t)(value - line->start);
    size_t valueLength = (size_t)(lineEnd - value);
    Trim(&value, &valueLength);
    if (valueLength >= 2 && value[0] == '"' && value[valueLength - 1] == '"') {
        value++;
        valueLength -= 2;
    }
    line->value = value;
    line->valueLength = valueLength;
}

static int HasByteOrderMark(const char* text, size_t length)
{
    size_t mark = strlen(kByteOrderMark);
    return length >= mark && memcmp(text, kByteOrderMark, mark) == 0;
}

static void StartWalk(LineWalk* walk, const char* text, size_t length)
{
    walk->text = text;
    walk->length = length;
    walk->pos = HasByteOrderMark(text, length) ? strlen(kByteOrderMark) : 0;
    walk->number = 0;
}

static int NextLine(LineWalk* walk, LineParts* line)
{
    if (walk->pos >= walk->length) {
        return 0;
    }
    const char* start = walk->text + walk->pos;
    size_t rest = walk->length - walk->pos;
    const char* newline = (const char*)memchr(start, '\n', rest);
    line->start = start;
    if (newline == NULL) {
        // A text cut between "\r" and "\n" ends with the "\r" alone.
        line->length = rest > 0 && start[rest - 1] == '\r' ? rest - 1 : rest;
        line->ending = "";
        walk->pos = walk->length;
    } else {
        line->length = (size_t)(newline - start);
        line->ending = "\n";
        walk->pos += line->length + 1;
        if (line->length > 0 && start[line->length - 1] == '\r') {
            line->length--;
            line->ending = "\r\n";
        }
    }
    walk->number++;
    ClassifyLine(line);
    return 1;
}

// Whether the text is one we read at all, and whether it starts with our
// first line; NULL, or the words for why it is not read.
static const char* CheckText(const char* text, size_t length, int* hasHeader)
{
    *hasHeader = 0;
    if (length > kSettingsTextMax) {
        return "it is longer than any settings file";
    }
    if (length > 0 && memchr(text, '\0', length) != NULL) {
        return "it is not text";
    }
    LineWalk walk;
    StartWalk(&walk, text, length);
    LineParts line;
    while (NextLine(&walk, &line)) {
        switch (line.kind) {
        case kLineBlank:
        case kLineComment:
            continue;
        case kLineHeader:
            *hasHeader = 1;
            return NULL;
        case kLineOtherHeader:
            return "it is written by another version of the viewer";
        case kLineSetting:
        case kLineEnd:
            return NULL;
        case kLineOther:
            break;
        }
        return "it is not a settings file of the viewer";
    }
    return NULL;
}

static int ParseSwitch(const char* value, size_t length, int* flag)
{
    if (length != 1 || (value[0] != '0' && value[0] != '1')) {
        return 0;
    }
    *flag = value[0] - '0';
    return 1;
}

// A small whole number from 0 to `largest`, written as its digits.
static int ParseSmallNumber(const char* value, size_t length, int largest, int* number)
{
    if (length == 0 || length > 3) {
        return 0;
    }
    int read = 0;
    for (size_t i = 0; i < length; i++) {
        if (value[i] < '0' || value[i] > '9') {
            return 0;
        }
        read = read * 10 + (value[i] - '0');
    }
    if (read > largest) {
        return 0;
    }
    *number = read;
    return 1;
}

// "X,Y,W,H,M": whole numbers, the corner's within a screen's reach of any
// desktop, the size at least one pixel, M 0 or 1.
static int ParseWindow(const char* value, size_t length, ViewerSettings* settings)
{
    char text[80];
    if (length >= sizeof text) {
        return 0;
    }
    memcpy(text, value, length);
    text[length] = '\0';
    long numbers[5];
    const char* at = text;
    for (int i = 0; i < 5; i++) {
        char* end = NULL;
        if (!((*at >= '0' && *at <= '9') || *at == '-')) {
            return 0;
        }
        numbers[i] = strtol(at, &end, 10);
        if (end == at || (i < 4 && *end != ',') || (i == 4 && *end != '\0')) {
            return 0;
        }
        at = end + 1;
    }
    const long reach = 1000000;
    if (numbers[0] < -reach || numbers[0] > reach || numbers[1] < -reach || numbers[1] > reach ||
        numbers[2] < 1 || numbers[2] > reach || numbers[3] < 1 || numbers[3] > reach ||
        (numbers[4] != 0 && numbers[4] != 1)) {
        return 0;
    }
    settings->windowKept = 1;
    settings->windowX = (int)numbers[0];
    settings->windowY = (int)numbers[1];
    settings->windowWidth = (int)numbers[2];
    settings->windowHeight = (int)numbers[3];
    settings->windowMaximised = (int)numbers[4];
    return 1;
}

static int ParseCoordinate(const char* value, size_t length, float* coordinate);

// "X,Y,ZOOM": three finite numbers as the pin's are written, the zoom above 0.
static int ParseView(const char* value, size_t length, ViewerSettings* settings)
{
    float numbers[3];
    size_t start = 0;
    for (int i = 0; i < 3; i++) {
        size_t end = start;
        while (end < length && value[end] != ',') {
            end++;
        }
        if ((i < 2 && end >= length) || (i == 2 && end != length) ||
            !ParseCoordinate(value + start, end - start, &numbers[i])) {
            return 0;
        }
        start = end + 1;
    }
    if (!(numbers[2] > 0.0f)) {
        return 0;
    }
    settings->viewKept = 1;
    settings->viewX = numbers[0];
    settings->viewY = numbers[1];
    settings->viewZoom = numbers[2];
    return 1;
}

static size_t SkipDigits(const char* text, size_t at)
{
    while (text[at] >= '0' && text[at] <= '9') {
        at++;
    }
    return at;
}

// A decimal number: [+-] digits [. digits] or [+-] . digits, then an
// optional exponent. Checked before strtof, which would also take "inf",
// "nan" and hexadecimal.
static int IsDecimalNumber(const char* text)
{
    size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
    size_t digits = SkipDigits(text, at);
    size_t whole = digits - at;
    at = digits;
    size_t fraction = 0;
    if (text[at] == '.') {
        digits = SkipDigits(text, at + 1);
        fraction = digits - (at + 1);
        at = digits;
    }
    if (whole == 0 && fraction == 0) {
        return 0;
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
    return text[at] == '\0';
}

static int ParseCoordinate(const char* value, size_t length, float* coordinate)
{
    if (length == 0 || length > kNumberMax) {
        return 0;
    }
    char number[kNumberMax + 1];
    memcpy(number, value, length);
    number[length] = '\0';
    if (!IsDecimalNumber(number)) {
        return 0;
    }
    float read = strtof(number, NULL);
    if (!isfinite(read)) {
        return 0;
    }
    *coordinate = read;
    return 1;
}

static int ParsePath(const char* value, size_t length, char* path, size_t size)
{
    if (length >= size) {
        return 0;
    }
    memcpy(path, value, length);
    path[length] = '\0';
    return 1;
}

// The field of a key that holds a switch, or a coordinate; NULL for others.
static int* SwitchField(SettingsKey key, ViewerSettings* settings)
{
    switch (key) {
    case kKeyInfoLayer:
        return &settings->infoLayer;
    case kKeyPinSet:
        return &settings->pinSet;
    case kKeyKeepAbove:
        return &settings->keepAbove;
    case kKeyPlayerMode:
        return &settings->playerMode;
    default:
        return NULL;
    }
}

// The field of a key that holds a small number, and its largest value.
static int* NumberField(SettingsKey key, ViewerSettings* settings, int* largest)
{
    if (key == kKeyHeightFilter) {
        *largest = kSettingsHeightFilterLargest;
        return &settings->heightFilter;
    }
    return NULL;
}

static float* CoordinateField(SettingsKey key, ViewerSettings* settings)
{
    return key == kKeyPinX ? &settings->pinX : key == kKeyPinY ? &settings->pinY : NULL;
}

static int ParseValue(const LineParts* line, ViewerSettings* settings)
{
    int* flag = SwitchField(line->key, settings);
    float* coordinate = CoordinateField(line->key, settings);
    if (flag != NULL) {
        return ParseSwitch(line->value, line->valueLength, flag);
    }
    if (coordinate != NULL) {
        return ParseCoordinate(line->value, line->valueLength, coordinate);
    }
    int largest = 0;
    int* number = NumberField(line->key, settings, &largest);
    if (number != NULL) {
        return ParseSmallNumber(line->value, line->valueLength, largest, number);
    }
    if (line->key == kKeyWindow) {
        return ParseWindow(line->value, line->valueLength, settings);
    }
    if (line->key == kKeyView) {
        return ParseView(line->value, line->valueLength, settings);
    }
    if (line->key == kKeyLastSavegame) {
        return ParsePath(line->value, line->valueLength, settings->lastSavegame,
                         sizeof settings->lastSavegame);
    }
    return 1;  // a later version's key, or the user's own
}

static void PassOver(SettingsTextReport* report, int lineNumber)
{
    if (report->passedOver == 0) {
        report->firstPassedOver = lineNumber;
    }
    report->passedOver++;
}

void ResetSettings(ViewerSettings* settings)
{
    memset(settings, 0, sizeof *settings);
}

SettingsTextKind ParseSettings(const char* text, size_t length, ViewerSettings* out,
                               SettingsTextReport* report)
{
    SettingsTextReport own;
    if (report == NULL) {
        report = &own;
    }
    memset(report, 0, sizeof *report);
    ResetSettings(out);
    int hasHeader = 0;
    report->why = CheckText(text, length, &hasHeader);
    if (report->why != NULL) {
        report->kind = kSettingsTextForeign;
        return report->kind;
    }
    // Each field's last usable value counts; a value that does not read
    // leaves the field as it was.
    int usedLine[kKeyCount] = {0};
    int pinLinePassedOver = 0;
    LineWalk walk;
    StartWalk(&walk, text, length);
    LineParts line;
    while (NextLine(&walk, &line)) {
        if (line.kind == kLineOther || line.kind == kLineOtherHeader) {
            PassOver(report, walk.number);
            continue;
        }
        if (line.kind != kLineSetting || line.key == kKeyUnknown) {
            continue;
        }
        int cut = hasHeader && line.ending[0] == '\0';
        if (cut || !ParseValue(&line, out)) {
            PassOver(report, walk.number);
            if (line.key == kKeyPinX || line.key == kKeyPinY) {
                pinLinePassedOver = 1;
            }
            continue;
        }
        usedLine[line.key] = walk.number;
    }
    // The pin is placed from all three values or not at all.
    int pinWhole = usedLine[kKeyPinX] != 0 && usedLine[kKeyPinY] != 0;
    if (out->pinSet && !pinWhole) {
        if (!pinLinePassedOver) {
            PassOver(report, usedLine[kKeyPinSet]);
        }
        out->pinSet = 0;
    }
    if (!out->pinSet) {
        out->pinX = 0.0f;
        out->pinY = 0.0f;
    }
    report->kind = report->passedOver == 0 ? kSettingsTextRead : kSettingsTextPartlyRead;
    return report->kind;
}

// A text being written: what fits is copied, everything is counted.
struct TextOut {
    char* text;
    size_t size;
    size_t length;
};

static void Put(TextOut* out, const char* bytes, size_t count)
{
    if (out->length < out->size) {
        size_t room = out->size - out->length;
        memcpy(out->text + out->length, bytes, count < room ? count : room);
    }
    out->length += count;
}

static void PutText(TextOut* out, const char* text)
{
    Put(out, text, strlen(text));
}

// Whether the path needs its quotes to read back as it is.
static int PathNeedsQuotes(const char* path, size_t length)
{
    if (length == 0) {
        return 0;
    }
    char first = path[0];
    char last = path[length - 1];
    return IsBlank(first) || IsBlank(last) || first == '"' || last == '"' || last == '\r';
}

static void PutValue(TextOut* out, SettingsKey key, const ViewerSettings* settings)
{
    // Only read through these.
    const int* flag = SwitchField(key, (ViewerSettings*)settings);
    const float* coordinate = CoordinateField(key, (ViewerSettings*)settings);
    int largest = 0;
    const int* number = NumberField(key, (ViewerSettings*)settings, &largest);
    if (flag != NULL) {
        PutText(out, *flag != 0 ? "1" : "0");
    } else if (number != NULL) {
        char digits[16];
        snprintf(digits, sizeof digits, "%d", *number >= 0 && *number <= largest ? *number : 0);
        PutText(out, digits);
    } else if (coordinate != NULL) {
        char number[32];
        snprintf(number, sizeof number, "%.9g", (double)*coordinate);
        PutText(out, number);
    } else if (key == kKeyWindow) {
        char text[96];
        snprintf(text, sizeof text, "%d,%d,%d,%d,%d", settings->windowX, settings->windowY,
                 settings->windowWidth, settings->windowHeight, settings->windowMaximised ? 1 : 0);
        PutText(out, text);
    } else if (key == kKeyView) {
        char text[96];
        snprintf(text, sizeof text, "%.9g,%.9g,%.9g", (double)settings->viewX,
                 (double)settings->viewY, (double)settings->viewZoom);
        PutText(out, text);
    } else if (key == kKeyLastSavegame) {
        size_t length = strlen(settings->lastSavegame);
        int quoted = PathNeedsQuotes(settings->lastSavegame, length);
        PutText(out, quoted ? "\"" : "");
        Put(out, settings->lastSavegame, length);
        PutText(out, quoted ? "\"" : "");
    }
}

static void PutSetting(TextOut* out, SettingsKey key, const ViewerSettings* settings,
                       const char* ending)
{
    PutText(out, kKeyNames[key]);
    PutText(out, "=");
    PutValue(out, key, settings);
    PutText(out, ending);
}

// The keys added after the first version's are written once they hold
// something other than their start value, so a file of a user who never
// asked for them stays as it was.
static int LeftOutWhileAtStart(SettingsKey key, const ViewerSettings* settings)
{
    return (key == kKeyHeightFilter && settings->heightFilter == 0) ||
           (key == kKeyWindow && !settings->windowKept) || (key == kKeyView && !settings->viewKept);
}

static void PutMissingKeys(TextOut* out, const int* lastLine, const ViewerSettings* settings,
                           const char* ending)
{
    for (int k = 0; k < kKeyCount; k++) {
        if (lastLine[k] == 0 && !LeftOutWhileAtStart((SettingsKey)k, settings)) {
            PutSetting(out, (SettingsKey)k, settings, ending);
        }
    }
}

static int IsWritable(const ViewerSettings* settings)
{
    const char* path = settings->lastSavegame;
    const char* pathEnd = (const char*)memchr(path, '\0', sizeof settings->lastSavegame);
    int viewWritable = !settings->viewKept || (isfinite(settings->viewX) &&
                                               isfinite(settings->viewY) &&
                                               isfinite(settings->viewZoom) && settings->viewZoom > 0.0f);
    return viewWritable && isfinite(settings->pinX) && isfinite(settings->pinY) && pathEnd != NULL &&
           memchr(path, '\n', (size_t)(pathEnd - path)) == NULL;
}

size_t MergeSettings(const char* old, size_t oldLength, const ViewerSettings* settings,
                     char* text, size_t size)
{
    if (size > 0) {
        text[0] = '\0';
    }
    if (!IsWritable(settings)) {
        return 0;
    }
    int hasHeader = 0;
    if (old == NULL || CheckText(old, oldLength, &hasHeader) != NULL) {
        old = "";
        oldLength = 0;
        hasHeader = 0;
    }
    // First pass: the line of each key that gets its new value (the last,
    // the one that counts), the "end" line the missing keys go before, and
    // the line ending new lines take.
    int lastLine[kKeyCount] = {0};
    int endLine = 0;
    const char* ending = NULL;
    LineWalk walk;
    StartWalk(&walk, old, oldLength);
    LineParts line;
    while (NextLine(&walk, &line)) {
        if (line.kind == kLineSetting && line.key != kKeyUnknown) {
            lastLine[line.key] = walk.number;
        } else if (line.kind == kLineEnd && endLine == 0) {
            endLine = walk.number;
        }
        if (ending == NULL && line.ending[0] != '\0') {
            ending = line.ending;
        }
    }
    if (ending == NULL) {
        ending = "\n";
    }

    TextOut out = {text, size, 0};
    if (HasByteOrderMark(old, oldLength)) {
        PutText(&out, kByteOrderMark);
    }
    if (!hasHeader) {
        PutText(&out, kHeaderLine);
        PutText(&out, ending);
    }
    StartWalk(&walk, old, oldLength);
    while (NextLine(&walk, &line)) {
        // Every line written ends, so the text reads back whole.
        const char* lineEnding = line.ending[0] != '\0' ? line.ending : ending;
        if (walk.number == endLine) {
            PutMissingKeys(&out, lastLine, settings, ending);
        }
        if (line.kind == kLineSetting && line.key != kKeyUnknown &&
            lastLine[line.key] == walk.number) {
            Put(&out, line.start, line.valueAt);
            PutValue(&out, line.key, settings);
            PutText(&out, lineEnding);
            continue;
        }
        Put(&out, line.start, line.length);
        PutText(&out, lineEnding);
    }
    if (endLine == 0) {
        PutMissingKeys(&out, lastLine, settings, ending);
        PutText(&out, kEndLine);
        PutText(&out, ending);
    }
    if (size > 0) {
        text[out.length < size ? out.length : size - 1] = '\0';
    }
    return out.length;
}

size_t FormatSettings(const ViewerSettings* settings, char* text, size_t size)
{
    return MergeSettings(NULL, 0, settings, text, size);
}
