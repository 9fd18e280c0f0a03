// The packages nearest to a point of the map, and the compass direction in
// which each lies: the viewer's list beside a pin or the view's centre, the
// package under the pointer, and the tool's nearest command. Pure: the list
// and the point come in as parameters; nothing is allocated.
#ifndef HM_SAVEGAME_NEAREST_PACKAGES_H
#define HM_SAVEGAME_NEAREST_PACKAGES_H

#include "savegame/package_list.h"

// The eight compass points, clockwise from north. North is +y (up on the
// map), east is +x.
enum CompassPointCode {
    kCompassN = 0,
    kCompassNE,
    kCompassE,
    kCompassSE,
    kCompassS,
    kCompassSW,
    kCompassW,
    kCompassNW,
};

// One package of a nearest list. The distance is a double: the difference
// and the squares of any two finite floats fit in it without overflow, so a
// far package never shows as infinitely far, and it is the value the list
// is sorted by.
struct NearPackage {
    int index;        // into the list's entries
    double distance;  // in the plane (x, y) in world units; z is ignored
    int compass;      // CompassPoint of the direction from the point to it
};

// Writes the `wanted` packages of `list` nearest to the world point (x, y)
// into out[0 ..], nearest first; packages at the same distance keep their
// list order (lower index first). Packages with a non-finite x or y have no
// place on the map and are left out. Returns how many were written:
// min(wanted, packages with a place), and 0 when wanted < 1 or the point
// itself is not finite. out has room for `wanted` entries.
// Takes O(count log wanted), and about O(count) when few are wanted.
int FindNearestPackages(const PackageList* list, float x, float y, int wanted, NearPackage* out);

// The compass point of the direction (dx, dy): sectors of 45 degrees centred
// on each point. A direction with no angle (the zero vector, or a NaN
// component) is N. See CompassPointOfBearing for the boundaries.
int CompassPoint(float dx, float dy);

// The compass point of a bearing in degrees, clockwise from north; any
// finite value (it is taken modulo 360). A bearing exactly on a boundary
// between two sectors (22.5, 67.5, ... 337.5) belongs to the sector
// clockwise from it: 22.5 is NE, 337.5 is N. A non-finite bearing is N.
// No pair of floats lies exactly on a boundary (the slopes there are
// irrational), so for CompassPoint the rule decides only directions whose
// computed bearing rounds onto one.
int CompassPointOfBearing(double bearing);

// "N", "NE", "E", "SE", "S", "SW", "W", "NW"; "?" for a number that is no
// compass point.
const char* CompassName(int point);

#endif
