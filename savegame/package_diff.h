// What changed between the packages of two savegames. The game stores
// positions and never moves a package, so two packages are the same when
// their three floats are equal bit for bit. Packages at the same position
// are counted: two there before and one after is one collected.
#ifndef HM_SAVEGAME_PACKAGE_DIFF_H
#define HM_SAVEGAME_PACKAGE_DIFF_H

#include "savegame/package_list.h"

// Indices into the two lists, each in file order: `collected` into the old
// list (packages the new one no longer has), `added` into the new list
// (packages the old one did not have, as after loading an older save).
struct PackageDiff {
    int* collected;
    int collectedCount;
    int* added;
    int addedCount;
    // For each package of the old list, the index of the same package in the
    // new one, or -1 when it was collected.
    int* oldToNew;
};

// Fills *diff, whose arrays the caller releases with FreePackageDiff.
// Returns 0, with *diff empty, when memory runs out.
int ComparePackages(const PackageList* older, const PackageList* newer, PackageDiff* diff);

void FreePackageDiff(PackageDiff* diff);

// The packages of `older` that `diff` (from `older` to a newer list) counts
// as collected, in the older list's order, as a fresh list whose entries
// the caller frees; no array when none were collected. Returns 0, with
// *collected empty, when memory runs out.
int CollectedPackages(const PackageList* older, const PackageDiff* diff, PackageList* collected);

#endif
