// The side panel's lines beyond the classic ones: how many packages were
// just collected, and, with the information layer on, the position under the
// pointer, the package marked under it and the nearest list. Each line fits
// the panel's ten characters. Pure: the lines come out as text.
#ifndef HM_GUIDE_INFO_TEXT_H
#define HM_GUIDE_INFO_TEXT_H

#include "guide/info_view.h"
#include "guide/panel_text.h"
#include "savegame/package_list.h"

// Characters of a panel line; the text holds them and a terminator.
const int kPanelLineChars = kPanelChars;
const int kMaxExtraLines = 32;

struct ExtraLine {
    int row;  // in text rows below the panel's classic lines
    char text[kPanelLineChars + 1];
};

struct PanelExtraLines {
    int count;
    ExtraLine lines[kMaxExtraLines];
};

// What the panel says of the route: its stops, its length left (from the
// pin when there is one), and the distance and direction to its first stop
// from the pin or the view's centre.
struct RouteSummary {
    int stops;
    double left;
    double nextDistance;
    int nextCompass;
    int planning;  // no stops yet because the plan is still being made
};

// `collected`: packages collected at the last reload while that is shown (0:
// none); `info`: what the information layer shows, or NULL while it is off;
// `route`: the route's summary, or NULL while it is off. `packages` is the
// list the view's indices point into.
// How the savegame is, for the player's panel, and the height filter.
struct PanelStatus {
    int showSavegame;     // the lines of the savegame's state and the collected
    int savegameGone;     // the followed savegame is not there now
    int readKnown;        // it was read at readHours:readMinutes:readSeconds
    int readHours;
    int readMinutes;
    int readSeconds;
    int collectedSinceStart;
    int showHeights;      // the filter's line and the counts of each height
    int heightFilter;
    int heightCounts[3];  // low, middle, high
};

// Adds the status lines under the blocks LayOutExtraLines shows: the
// savegame's state ("savegame missing" or "read 14:02:31"), the packages
// collected since the start, and the height filter with the counts of each
// height.
void AddPanelStatus(const PanelStatus* status, PanelExtraLines* out);

// The rank (1 to kNearestListed) of the nearest package whose line stands
// in `row` of LayOutExtraLines' rows; 0 for any other row.
int NearestRankOfRow(int row);

void LayOutExtraLines(int collected, const InfoView* info, const PackageList* packages,
                     const RouteSummary* route, PanelExtraLines* out);

#endif
