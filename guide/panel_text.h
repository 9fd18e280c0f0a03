// Lines of the side panel for the savegame's state, the packages collected
// and the height filter, each within the panel's ten characters. Pure: the
// caller gives the numbers (the time of day already broken down in local
// time), the lines come out as text.
#ifndef HM_GUIDE_PANEL_TEXT_H
#define HM_GUIDE_PANEL_TEXT_H

// Characters of a panel line; a PanelLine holds them and a terminator.
const int kPanelChars = 10;
typedef char PanelLine[kPanelChars + 1];

// While the followed savegame is gone: "savegame missing", one word a line.
const char* const kSavegameMissingLines[2] = {"savegame", "missing"};

// When the savegame was last read, "read 14:02:31", as two lines: "read"
// and "14:02:31". Returns 2, or 0 (and writes nothing) for hours outside 0
// to 23, minutes outside 0 to 59 or seconds outside 0 to 60 (a leap second).
int ReadTimeLines(int hours, int minutes, int seconds, PanelLine lines[2]);

// "middle  37": the name, then the count at the line's right end with at
// least one blank before it. A name too long for its count is cut to its
// first three letters ("mid   1234"), or left out when even those do not fit
// ("1234567890"); a negative count, which no list has, shows as "?".
void CountLine(const char* name, int count, PanelLine line);

// The packages collected since the viewer started: "Collected" and
// "so far  12". Returns 2.
int CollectedLines(int collected, PanelLine lines[2]);

// The height filter and the packages of each class: "F: high" (the key and
// the filter's name), then "low", "middle" and "high" with their counts
// (counts[kHeightLow] ...). Returns 4.
int HeightLines(const int counts[3], int filter, PanelLine lines[4]);

#endif
