// Feeds arbitrary text to the settings reader and writer. A text that is not
// read must leave the start values; a text that is read must, with what was
// read written back into it, read as the same record again, and so must the
// viewer's own text of that record.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "settings/settings_file.h"

static int SameSettings(const ViewerSettings* a, const ViewerSettings* b)
{
    return a->infoLayer == b->infoLayer && a->pinSet == b->pinSet &&
           memcmp(&a->pinX, &b->pinX, sizeof a->pinX) == 0 &&
           memcmp(&a->pinY, &b->pinY, sizeof a->pinY) == 0 && a->keepAbove == b->keepAbove &&
           a->playerMode == b->playerMode && strcmp(a->lastSavegame, b->lastSavegame) == 0;
}

// Writes `read` into `old` and checks that the result reads as `read`.
static void CheckWrittenBack(const char* old, size_t oldLength, const ViewerSettings* read)
{
    size_t length = MergeSettings(old, oldLength, read, NULL, 0);
    char* text = (char*)malloc(length + 1);
    if (length == 0 || text == NULL ||
        MergeSettings(old, oldLength, read, text, length + 1) != length) {
        abort();
    }
    ViewerSettings again;
    if (ParseSettings(text, length, &again, NULL) == kSettingsTextForeign ||
        !SameSettings(&again, read)) {
        abort();
    }
    free(text);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ViewerSettings start;
    ResetSettings(&start);
    ViewerSettings read;
    memset(&read, 0x5a, sizeof read);
    if (ParseSettings((const char*)data, size, &read, NULL) == kSettingsTextForeign) {
        if (!SameSettings(&read, &start)) {
            abort();
        }
        return 0;
    }
    CheckWrittenBack((const char*)data, size, &read);
    CheckWrittenBack(NULL, 0, &read);
    return 0;
}
