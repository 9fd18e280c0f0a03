// The side panel's lines beyond the classic ones: how many packages were
// just collected, and, with the information layer on, the position under the
// pointer, the package marked under it and the nearest list. Each line fits
// the panel's ten characters. Pure: the lines come out as text.
#ifndef HM_GUIDE_INFO_TEXT_H
#define HM_GUIDE_INFO_TEXT_H

#include "guide/info_view.h"
#include "savegame/package_list.h"

// Characters of a panel line; the text holds them and a terminator.
const int kPanelLineChars = 10;
const int kMaxAidLines = 24;

struct AidLine {
    int row;  // in text rows below the panel's classic lines
    char text[kPanelLineChars + 1];
};

struct PanelAids {
    int count;
    AidLine lines[kMaxAidLines];
};

// What the panel says of the route: its stops, its length left (from the
// pin when there is one), and the distance and direction to its first stop
// from the pin or the view's centre.
struct RouteSummary {
    int stops;
    double left;
    double nextDistance;
    int nextCompass;
};

// `collected`: packages collected at the last reload while that is shown (0:
// none); `info`: what the information layer shows, or NULL while it is off;
// `route`: the route's summary, or NULL while it is off. `packages` is the
// list the view's indices point into.
void LayOutPanelAids(int collected, const InfoView* info, const PackageList* packages,
                     const RouteSummary* route, PanelAids* out);

#endif
