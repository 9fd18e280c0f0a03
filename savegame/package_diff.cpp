// Both lists are sorted by position and walked side by side, so a diff of
// savegames with tens of thousands of packages takes milliseconds.
#include "savegame/package_diff.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

namespace {

// A package's position as its bits, and where it stands in its list.
struct PositionKey {
    uint32_t x;
    uint32_t y;
    uint32_t z;
    int index;
};

bool KeyLess(const PositionKey& a, const PositionKey& b)
{
    if (a.x != b.x) {
        return a.x < b.x;
    }
    if (a.y != b.y) {
        return a.y < b.y;
    }
    if (a.z != b.z) {
        return a.z < b.z;
    }
    return a.index < b.index;
}

bool SamePosition(const PositionKey& a, const PositionKey& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// The list's keys sorted by position, then by file order; NULL when memory
// runs out.
PositionKey* SortedKeys(const PackageList* list)
{
    size_t count = (size_t)list->packageCount;
    PositionKey* keys = (PositionKey*)malloc((count > 0 ? count : 1) * sizeof(PositionKey));
    if (keys == NULL) {
        return NULL;
    }
    for (size_t i = 0; i < count; i++) {
        const PackageEntry* e = &list->entries[i];
        memcpy(&keys[i].x, &e->x, sizeof(uint32_t));
        memcpy(&keys[i].y, &e->y, sizeof(uint32_t));
        memcpy(&keys[i].z, &e->z, sizeof(uint32_t));
        keys[i].index = (int)i;
    }
    std::sort(keys, keys + count, KeyLess);
    return keys;
}

// Everything one comparison acquires, released on one path.
struct Comparison {
    PositionKey* olderKeys;
    PositionKey* newerKeys;
    unsigned char* olderMatched;
    unsigned char* newerMatched;
};

void ReleaseComparison(Comparison* c)
{
    free(c->olderKeys);
    free(c->newerKeys);
    free(c->olderMatched);
    free(c->newerMatched);
}

// Pairs equal positions: of n packages at one position in the old list and
// m in the new, the first min(n, m) of each in file order are the same
// packages; the rest of the old ones were collected, the rest of the new
// ones added.
void MatchPositions(const PositionKey* a, int aCount, const PositionKey* b, int bCount,
                    unsigned char* aMatched, unsigned char* bMatched, int* aToB)
{
    int i = 0;
    int j = 0;
    while (i < aCount && j < bCount) {
        if (SamePosition(a[i], b[j])) {
            aMatched[a[i].index] = 1;
            bMatched[b[j].index] = 1;
            aToB[a[i].index] = b[j].index;
            i++;
            j++;
        } else if (KeyLess(a[i], b[j])) {
            i++;
        } else {
            j++;
        }
    }
}

// The indices not matched, in file order; NULL when memory runs out.
int* Unmatched(const unsigned char* matched, int count, int* unmatchedCount)
{
    int* indices = (int*)malloc((size_t)(count > 0 ? count : 1) * sizeof(int));
    if (indices == NULL) {
        return NULL;
    }
    *unmatchedCount = 0;
    for (int i = 0; i < count; i++) {
        if (!matched[i]) {
            indices[(*unmatchedCount)++] = i;
        }
    }
    return indices;
}

}  // namespace

int ComparePackages(const PackageList* older, const PackageList* newer, PackageDiff* diff)
{
    memset(diff, 0, sizeof *diff);
    int olderCount = older->packageCount;
    int newerCount = newer->packageCount;
    Comparison c;
    c.olderKeys = SortedKeys(older);
    c.newerKeys = SortedKeys(newer);
    c.olderMatched = (unsigned char*)calloc((size_t)olderCount + 1, 1);
    c.newerMatched = (unsigned char*)calloc((size_t)newerCount + 1, 1);
    diff->oldToNew = (int*)malloc(((size_t)olderCount + 1) * sizeof(int));
    int ok = c.olderKeys != NULL && c.newerKeys != NULL && c.olderMatched != NULL &&
             c.newerMatched != NULL && diff->oldToNew != NULL;
    if (ok) {
        for (int i = 0; i < olderCount; i++) {
            diff->oldToNew[i] = -1;
        }
        MatchPositions(c.olderKeys, olderCount, c.newerKeys, newerCount, c.olderMatched,
                       c.newerMatched, diff->oldToNew);
        diff->collected = Unmatched(c.olderMatched, olderCount, &diff->collectedCount);
        diff->added = Unmatched(c.newerMatched, newerCount, &diff->addedCount);
        ok = diff->collected != NULL && diff->added != NULL;
    }
    ReleaseComparison(&c);
    if (!ok) {
        FreePackageDiff(diff);
    }
    return ok;
}

void FreePackageDiff(PackageDiff* diff)
{
    free(diff->collected);
    free(diff->added);
    free(diff->oldToNew);
    memset(diff, 0, sizeof *diff);
}

int CollectedPackages(const PackageList* older, const PackageDiff* diff, PackageList* collected)
{
    collected->entries = NULL;
    collected->packageCount = 0;
    collected->capacity = 0;
    if (diff->collectedCount == 0) {
        return 1;
    }
    PackageEntry* entries =
        (PackageEntry*)malloc((size_t)diff->collectedCount * sizeof(PackageEntry));
    if (entries == NULL) {
        return 0;
    }
    for (int i = 0; i < diff->collectedCount; i++) {
        entries[i] = older->entries[diff->collected[i]];
    }
    collected->entries = entries;
    collected->packageCount = diff->collectedCount;
    collected->capacity = diff->collectedCount;
    return 1;
}
