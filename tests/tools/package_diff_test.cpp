// The comparison behind diff, against the plainest possible one: for each
// old package in file order, take the first unmatched equal one of the new
// list.
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "tools/package_tool/package_diff.h"

namespace {

// Equality is byte for byte over the whole PackageEntry, not a comparison of its floats.
bool SameBits(const PackageEntry& a, const PackageEntry& b)
{
    return memcmp(&a, &b, sizeof a) == 0;
}

// Each older entry takes the first newer entry equal to it that is not yet taken. Older entries
// left without a match are collected and newer ones never taken are added, both in ascending index
// order. Example: older A,A and newer A give collected {1} and added {}.
void Plain(const std::vector<PackageEntry>& older, const std::vector<PackageEntry>& newer,
           std::vector<int>* collected, std::vector<int>* added)
{
    std::vector<bool> taken(newer.size(), false);
    for (size_t i = 0; i < older.size(); i++) {
        bool found = false;
        for (size_t j = 0; j < newer.size() && !found; j++) {
            if (!taken[j] && SameBits(older[i], newer[j])) {
                taken[j] = true;
                found = true;
            }
        }
        if (!found) {
            collected->push_back((int)i);
        }
    }
    for (size_t j = 0; j < newer.size(); j++) {
        if (!taken[j]) {
            added->push_back((int)j);
        }
    }
}

// Few distinct positions, so that many packages share one.
std::vector<PackageEntry> Packages(uint32_t* state, int count, int positions)
{
    std::vector<PackageEntry> list;
    for (int i = 0; i < count; i++) {
        *state = *state * 1664525u + 1013904223u;
        int p = (int)((*state >> 8) % (uint32_t)positions);
        // x is p%7-3 and y is p/7, so different p give different entries; for positions 3 these
        // are (-3,0,0), (-2,0,6) and (-1,0,12).
        list.push_back(PackageEntry{(float)(p % 7) - 3.0f, (float)(p / 7), (float)(p % 3) * 6.0f});
    }
    return list;
}

// The list points into the vector's storage, so the vector must stay alive and unresized while the
// list is in use.
PackageList View(std::vector<PackageEntry>& entries)
{
    return PackageList{entries.data(), (int)entries.size(), (int)entries.size()};
}

TEST(PackageDiff, MatchesThePlainComparisonOnManyLists)
{
    uint32_t state = 7;
    // Positions run 1 to 40 and list sizes 0 to 56 and 0 to 60. This covers empty lists and, with
    // positions 1, lists whose entries are all equal, where only the counts decide the result.
    for (int round = 0; round < 200; round++) {
        int positions = 1 + round % 40;
        std::vector<PackageEntry> older = Packages(&state, round % 57, positions);
        std::vector<PackageEntry> newer = Packages(&state, (round * 7) % 61, positions);
        std::vector<int> collected;
        std::vector<int> added;
        Plain(older, newer, &collected, &added);

        PackageList a = View(older);
        PackageList b = View(newer);
        PackageDiff diff;
        ASSERT_TRUE(ComparePackages(&a, &b, &diff));
        // The indices must match in order, not only as sets.
        EXPECT_EQ(std::vector<int>(diff.collected, diff.collected + diff.collectedCount), collected)
            << "round " << round;
        EXPECT_EQ(std::vector<int>(diff.added, diff.added + diff.addedCount), added)
            << "round " << round;
        FreePackageDiff(&diff);
    }
}

TEST(PackageDiff, EmptyListsHaveNothingToTell)
{
    // No storage at all: a null pointer with zero counts must still compare successfully.
    PackageList none = {NULL, 0, 0};
    PackageDiff diff;
    ASSERT_TRUE(ComparePackages(&none, &none, &diff));
    EXPECT_EQ(diff.collectedCount, 0);
    EXPECT_EQ(diff.addedCount, 0);
    FreePackageDiff(&diff);
}

}  // namespace
