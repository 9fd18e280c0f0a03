/*
 * Names the height filters, steps through them and applies them to a package list.
 * HeightFilterKeeps judges one height, and KeepHeights and CountHeightClasses run it or
 * PackageHeightClass over every entry, so both use the same classification.
 */
#include "guide/height_filter.h"

#include <stddef.h>

int IsHeightFilter(int filter)
{
    return filter >= kShowAllHeights && filter <= kShowHigh;
}

int NextHeightFilter(int filter)
{
    // The modulo wraps high (3) back to all (0); a number that is not a filter restarts at all
    // instead of being stepped.
    return IsHeightFilter(filter) ? (filter + 1) % kHeightFilterCount : kShowAllHeights;
}

const char* HeightFilterName(int filter)
{
    switch (filter) {
    case kShowAllHeights:
        return "all";
    case kShowLow:
        return HeightClassName(kHeightLow);
    case kShowMiddle:
        return HeightClassName(kHeightMiddle);
    case kShowHigh:
        return HeightClassName(kHeightHigh);
    default:
        return "?";
    }
}

// The height class a filter other than all keeps.
static int KeptClass(int filter)
{
    switch (filter) {
    case kShowLow:
        return kHeightLow;
    case kShowMiddle:
        return kHeightMiddle;
    case kShowHigh:
        return kHeightHigh;
    default:
        return -1;
    }
}

int HeightFilterKeeps(int filter, float z)
{
    if (filter == kShowAllHeights) {
        return 1;
    }
    // An invalid filter stops at IsHeightFilter and keeps nothing; KeptClass is reached only for
    // low, middle and high.
    return IsHeightFilter(filter) && PackageHeightClass(z) == KeptClass(filter);
}

void CountHeightClasses(const PackageList* list, int counts[kHeightClassCount])
{
    // The counts are cleared here, so the caller's array need not be zeroed.
    for (int i = 0; i < kHeightClassCount; i++) {
        counts[i] = 0;
    }
    for (int i = 0; i < list->packageCount; i++) {
        counts[PackageHeightClass(list->entries[i].z)]++;
    }
}

int KeepHeights(const PackageList* list, int filter, int* kept, PackageEntry* keptEntries)
{
    int count = 0;
    for (int i = 0; i < list->packageCount; i++) {
        if (HeightFilterKeeps(filter, list->entries[i].z)) {
            // Indices are written in ascending order, so kept[k] leads from entry k of the kept
            // list back to its index in list; ComputeFilteredInfoView maps its results back
            // through this.
            kept[count] = i;
            if (keptEntries != NULL) {
                keptEntries[count] = list->entries[i];
            }
            count++;
        }
    }
    return count;
}
