#include "guide/panel_text.h"

#include <stdio.h>
#include <string.h>

#include "guide/height_filter.h"

// A name that leaves no room for its count is cut to this many letters
// ("mid"), or left out when even those do not fit.
static const int kShortNameChars = 3;

int ReadTimeLines(int hours, int minutes, int seconds, PanelLine lines[2])
{
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 60) {
        return 0;
    }
    snprintf(lines[0], sizeof(PanelLine), "read");
    snprintf(lines[1], sizeof(PanelLine), "%02d:%02d:%02d", hours, minutes, seconds);
    return 2;
}

void CountLine(const char* name, int count, PanelLine line)
{
    char number[16];
    if (count < 0) {
        snprintf(number, sizeof number, "?");
    } else {
        snprintf(number, sizeof number, "%d", count);
    }
    // Room for the name, with a blank kept before the number.
    int digits = (int)strlen(number);
    int room = kPanelChars - 1 - digits;
    int nameLength = (int)strlen(name);
    if (nameLength > room) {
        nameLength = room >= kShortNameChars ? kShortNameChars : 0;
    }
    while (nameLength > 0 && name[nameLength - 1] == ' ') {
        nameLength--;
    }
    int blanks = kPanelChars - nameLength - digits;
    memcpy(line, name, (size_t)nameLength);
    memset(line + nameLength, ' ', (size_t)blanks);
    memcpy(line + nameLength + blanks, number, (size_t)digits + 1);
}

int CollectedLines(int collected, PanelLine lines[2])
{
    snprintf(lines[0], sizeof(PanelLine), "Collected");
    CountLine("so far", collected, lines[1]);
    return 2;
}

int HeightLines(const int counts[3], int filter, PanelLine lines[4])
{
    snprintf(lines[0], sizeof(PanelLine), "F: %s", HeightFilterName(filter));
    for (int heightClass = kHeightLow; heightClass <= kHeightHigh; heightClass++) {
        CountLine(HeightClassName(heightClass), counts[heightClass], lines[1 + heightClass]);
    }
    return 4;
}
