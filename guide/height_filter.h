// Which packages the player wants to see by height: all, or the low, middle
// or high ones, in the height classes the markers' shapes show
// (PackageHeightClass, one classification for both). The nearest list and
// the route follow the filter; the panel counts each class. Pure.
#ifndef HM_GUIDE_HEIGHT_FILTER_H
#define HM_GUIDE_HEIGHT_FILTER_H

#include "savegame/package_list.h"

// The filters, in the order 'F' steps through them.
enum HeightFilter {
    kShowAllHeights = 0,
    kShowLow = 1,
    kShowMiddle = 2,
    kShowHigh = 3,
};
const int kHeightFilterCount = 4;
const int kHeightClassCount = 3;

// 1 for one of the four filters, 0 for any other number (a value read from
// a file, say).
int IsHeightFilter(int filter);

// The filter after `filter`: all, low, middle, high, and all again. Any
// other number gives all.
int NextHeightFilter(int filter);

// "all", "low", "middle", "high"; "?" for any other number.
const char* HeightFilterName(int filter);

// 1 when the filter keeps a package at height z: all keeps every one, the
// others those of their class (a NaN height is middle, as its marker).
// Any other number keeps none.
int HeightFilterKeeps(int filter, float z);

// The packages of each height class: counts[kHeightLow], counts[kHeightMiddle]
// and counts[kHeightHigh] of the list's packageCount.
void CountHeightClasses(const PackageList* list, int counts[kHeightClassCount]);

// Writes the indices (into list->entries, ascending) of the packages the
// filter keeps to kept (room for list->packageCount) and, when keptEntries is
// not NULL, their entries to keptEntries (as much room): a list of its own
// for the nearest query and the route, whose indices lead back through
// kept. Returns how many were kept.
int KeepHeights(const PackageList* list, int filter, int* kept, PackageEntry* keptEntries);

#endif
