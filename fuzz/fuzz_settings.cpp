// Feeds arbitrary text to the settings reader. A refused text must leave the
// start values; an accepted one must write out again and read back as the
// same record.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "core/settings_file.h"

static int SameSettings(const ViewerSettings* a, const ViewerSettings* b)
{
    return a->infoLayer == b->infoLayer && a->pinSet == b->pinSet &&
           memcmp(&a->pinX, &b->pinX, sizeof a->pinX) == 0 &&
           memcmp(&a->pinY, &b->pinY, sizeof a->pinY) == 0 && a->keepAbove == b->keepAbove &&
           a->playerMode == b->playerMode && strcmp(a->lastSavegame, b->lastSavegame) == 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ViewerSettings start;
    ResetSettings(&start);
    ViewerSettings read;
    memset(&read, 0x5a, sizeof read);
    if (!ParseSettings((const char*)data, size, &read)) {
        if (!SameSettings(&read, &start)) {
            abort();
        }
        return 0;
    }
    char text[kSettingsTextSize];
    size_t length = FormatSettings(&read, text, sizeof text);
    if (length == 0 || length >= sizeof text) {
        abort();
    }
    ViewerSettings again;
    if (!ParseSettings(text, length, &again) || !SameSettings(&again, &read)) {
        abort();
    }
    return 0;
}
