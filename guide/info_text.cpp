// Rows are counted from the first free row under the classic panel lines;
// each block keeps its rows whether it shows or not, so that nothing moves
// when the pointer leaves a marker or the map.
#include "guide/info_text.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

// Twenty rows in all fit under the classic lines of the smallest window.
static const int kCollectedRow = 0;   // two rows: the count, " collected"
static const int kPointerRow = 3;     // three rows: heading, x, y
static const int kPackageRow = 6;     // five rows: heading, x, y, z, height
static const int kNearestRow = 11;    // heading and up to five rows
static const int kRouteRow = 17;      // three rows: heading, length left, next stop
// The status under the blocks shown, a row apart: the savegame's state, the
// packages collected since the start, the height filter. Where it starts
// depends only on which blocks are on, so it does not move while one's
// lines come and go.
static const int kStatusAlone = 3;     // under the collected count's rows
static const int kSavegameRows = 2;    // "read", the time; or "savegame", "missing"
static const int kSoFarRows = 2;       // "Collected", "so far  12"

static void AddLine(PanelExtraLines* out, int row, const char* text)
{
    if (out->count == kMaxExtraLines) {
        return;
    }
    ExtraLine* line = &out->lines[out->count++];
    line->row = row;
    // Every line is made to fit; one that would not is cut at the panel's
    // edge rather than drawn past the window.
    size_t length = strlen(text);
    if (length > (size_t)kPanelLineChars) {
        length = (size_t)kPanelLineChars;
    }
    memcpy(line->text, text, length);
    line->text[length] = '\0';
}

// "x  -1234.5": a coordinate with one decimal in ten characters; a value too
// large for that (a hostile savegame) in exponent form, never cut.
static void AddCoordinate(PanelExtraLines* out, int row, char axis, float value)
{
    char text[32];
    if (fabsf(value) < 999999.5f || !isfinite(value)) {
        snprintf(text, sizeof text, "%c%9.1f", axis, value);
    } else {
        snprintf(text, sizeof text, "%c%9.2e", axis, value);
    }
    AddLine(out, row, text);
}

// "1  1234 NE": the rank, the distance in whole world units, the direction.
static void AddNearLine(PanelExtraLines* out, int row, int rank, const NearPackage* entry)
{
    char text[32];
    if (entry->distance < 999999.5) {
        snprintf(text, sizeof text, "%d%6.0f %s", rank, entry->distance, CompassName(entry->compass));
    } else {
        snprintf(text, sizeof text, "%d%6.0e %s", rank, entry->distance, CompassName(entry->compass));
    }
    AddLine(out, row, text);
}

// The route's rows: what is left of it, and the distance and direction to
// its first stop, which the map numbers 1.
static void AddRoute(PanelExtraLines* out, const RouteSummary* route)
{
    AddLine(out, kRouteRow, "Route");
    if (route->stops == 0) {
        AddLine(out, kRouteRow + 1, route->planning ? " planning" : " done");
        return;
    }
    char text[32];
    snprintf(text, sizeof text, route->left < 99999.5 ? "left%6.0f" : "left%6.0e", route->left);
    AddLine(out, kRouteRow + 1, text);
    snprintf(text, sizeof text, route->nextDistance < 99999.5 ? "1:%5.0f %s" : "1:%5.0e %s",
             route->nextDistance, CompassName(route->nextCompass));
    AddLine(out, kRouteRow + 2, text);
}

int NearestRankOfRow(int row)
{
    int rank = row - kNearestRow;
    return rank >= 1 && rank <= kNearestListed ? rank : 0;
}

void LayOutExtraLines(int collected, const InfoView* info, const PackageList* packages,
                     const RouteSummary* route, PanelExtraLines* out)
{
    out->count = 0;
    if (collected > 0) {
        char count[32];
        snprintf(count, sizeof count, "  %3d", collected);
        AddLine(out, kCollectedRow, count);
        AddLine(out, kCollectedRow + 1, " collected");
    }
    if (route != NULL) {
        AddRoute(out, route);
    }
    if (info == NULL) {
        return;
    }
    if (info->pointerOnMap) {
        AddLine(out, kPointerRow, "Pointer");
        AddCoordinate(out, kPointerRow + 1, 'x', info->pointerX);
        AddCoordinate(out, kPointerRow + 2, 'y', info->pointerY);
    }
    if (info->markedIndex >= 0 && info->markedIndex < packages->packageCount) {
        const PackageEntry* p = &packages->entries[info->markedIndex];
        AddLine(out, kPackageRow, "Package");
        AddCoordinate(out, kPackageRow + 1, 'x', p->x);
        AddCoordinate(out, kPackageRow + 2, 'y', p->y);
        AddCoordinate(out, kPackageRow + 3, 'z', p->z);
        char height[32];
        snprintf(height, sizeof height, " %s", HeightClassName(PackageHeightClass(p->z)));
        AddLine(out, kPackageRow + 4, height);
    }
    AddLine(out, kNearestRow, info->fromPin ? "Near pin" : "Near view");
    if (info->nearCount == 0) {
        AddLine(out, kNearestRow + 1, " none");
    }
    for (int i = 0; i < info->nearCount; i++) {
        AddNearLine(out, kNearestRow + 1 + i, i + 1, &info->nearest[i]);
    }
}

static int StatusRow(const PanelExtraLines* extra)
{
    int first = kStatusAlone;
    for (int i = 0; i < extra->count; i++) {
        if (extra->lines[i].row >= kRouteRow) {
            first = first > kRouteRow + 4 ? first : kRouteRow + 4;
        } else if (extra->lines[i].row >= kNearestRow) {
            int below = kNearestRow + 1 + kNearestListed + 1;
            first = first > below ? first : below;
        }
    }
    return first;
}

void AddPanelStatus(const PanelStatus* status, PanelExtraLines* out)
{
    PanelLine lines[4];
    int savegameRow = StatusRow(out);
    int soFarRow = savegameRow + kSavegameRows;
    int heightsRow = soFarRow + kSoFarRows;
    if (status->showSavegame) {
        if (status->savegameGone) {
            AddLine(out, savegameRow, kSavegameMissingLines[0]);
            AddLine(out, savegameRow + 1, kSavegameMissingLines[1]);
        } else if (status->readKnown && ReadTimeLines(status->readHours, status->readMinutes,
                                                      status->readSeconds, lines) == 2) {
            AddLine(out, savegameRow, lines[0]);
            AddLine(out, savegameRow + 1, lines[1]);
        }
        CollectedLines(status->collectedSinceStart, lines);
        AddLine(out, soFarRow, lines[0]);
        AddLine(out, soFarRow + 1, lines[1]);
    }
    if (status->showHeights) {
        int count = HeightLines(status->heightCounts, status->heightFilter, lines);
        for (int i = 0; i < count; i++) {
            AddLine(out, heightsRow + i, lines[i]);
        }
    }
}
