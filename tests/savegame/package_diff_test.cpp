// The comparison behind diff: a table of cases with the indices it must
// find, and many lists against the plainest possible comparison (for each
// old package in file order, take the first unmatched equal one of the new
// list).
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "savegame/package_diff.h"

namespace {

// Matches whole entries by their bytes, so NaN payloads and sign bits count and -0.0 differs from
// 0.0.
bool SameBits(const PackageEntry& a, const PackageEntry& b)
{
    return memcmp(&a, &b, sizeof a) == 0;
}

// Reference matching: each old entry, in order, takes the first new entry with the same bits that
// no earlier old entry took. oldToNew holds that new index, or -1 for a collected entry; added
// lists the new entries left unmatched, in order. It costs old × new comparisons.
void Plain(const std::vector<PackageEntry>& older, const std::vector<PackageEntry>& newer,
           std::vector<int>* collected, std::vector<int>* added, std::vector<int>* oldToNew)
{
    std::vector<bool> taken(newer.size(), false);
    for (size_t i = 0; i < older.size(); i++) {
        bool found = false;
        // The -1 is replaced as soon as a match is found.
        oldToNew->push_back(-1);
        for (size_t j = 0; j < newer.size() && !found; j++) {
            if (!taken[j] && SameBits(older[i], newer[j])) {
                taken[j] = true;
                found = true;
                oldToNew->back() = (int)j;
            }
        }
        if (!found) {
            collected->push_back((int)i);
        }
    }
    // Whatever no old entry took counts as added, listed in new-list order.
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
        // p is in [0, positions), so with few positions many entries repeat.
        int p = (int)((*state >> 8) % (uint32_t)positions);
        // x = p%7 - 3 and y = p/7 recover p uniquely (p = 7y + x + 3), so two entries have the
        // same bits exactly when they share p.
        list.push_back(PackageEntry{(float)(p % 7) - 3.0f, (float)(p / 7), (float)(p % 3) * 6.0f});
    }
    return list;
}

// Borrows the vector's storage; the vector must outlive the list.
PackageList View(std::vector<PackageEntry>& entries)
{
    return PackageList{entries.data(), (int)entries.size(), (int)entries.size()};
}

TEST(PackageDiff, MatchesThePlainComparisonOnManyLists)
{
    uint32_t state = 7;
    for (int round = 0; round < 200; round++) {
        // positions cycles from 1 to 40; at 1, every entry in both lists is identical.
        int positions = 1 + round % 40;
        // Old lists hold 0 to 56 entries and new lists 0 to 60, so round 0 compares two empty
        // lists.
        std::vector<PackageEntry> older = Packages(&state, round % 57, positions);
        std::vector<PackageEntry> newer = Packages(&state, (round * 7) % 61, positions);
        std::vector<int> collected;
        std::vector<int> added;
        std::vector<int> oldToNew;
        Plain(older, newer, &collected, &added, &oldToNew);

        PackageList a = View(older);
        PackageList b = View(newer);
        PackageDiff diff;
        // The diff is filled in by ComparePackages and released by FreePackageDiff on each round.
        ASSERT_TRUE(ComparePackages(&a, &b, &diff));
        EXPECT_EQ(std::vector<int>(diff.collected, diff.collected + diff.collectedCount), collected)
            << "round " << round;
        EXPECT_EQ(std::vector<int>(diff.added, diff.added + diff.addedCount), added)
            << "round " << round;
        // Which new package each old one is: the pairing the route keeps its
        // order by.
        EXPECT_EQ(std::vector<int>(diff.oldToNew, diff.oldToNew + older.size()), oldToNew)
            << "round " << round;
        FreePackageDiff(&diff);
    }
}

// A float with the given bits: NaNs with their payloads, signed zeros.
float FromBits(uint32_t bits)
{
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

// Fixed entries: two ordinary ones, then pairs that differ only in a sign bit or a NaN payload,
// plus an infinite x.
const PackageEntry kP = {100.5f, -200.25f, 5.0f};
const PackageEntry kQ = {-1024.0f, 512.0f, 12.0f};
const PackageEntry kZero = {0.0f, 0.0f, 0.0f};
const PackageEntry kNegativeZeroX = {-0.0f, 0.0f, 0.0f};
const PackageEntry kNegativeZeroZ = {0.0f, 0.0f, -0.0f};
const PackageEntry kNan1 = {FromBits(0x7fc00001u), 1.0f, 1.0f};
const PackageEntry kNan2 = {FromBits(0x7fc00002u), 1.0f, 1.0f};
const PackageEntry kNegativeNan1 = {FromBits(0xffc00001u), 1.0f, 1.0f};
const PackageEntry kInfinity = {FromBits(0x7f800000u), 1.0f, 1.0f};

// The lists to compare, with the exact indices expected in collected (into older) and added (into
// newer).
struct DiffCase {
    const char* name;
    std::vector<PackageEntry> older;
    std::vector<PackageEntry> newer;
    std::vector<int> collected;
    std::vector<int> added;
};

void PrintTo(const DiffCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each case is a hand-worked pairing; only collected and added are checked.
class PackageDiffCaseTest : public ::testing::TestWithParam<DiffCase> {};

TEST_P(PackageDiffCaseTest, FindsExactlyTheseIndices)
{
    DiffCase c = GetParam();
    PackageList a = View(c.older);
    PackageList b = View(c.newer);
    PackageDiff diff;
    ASSERT_TRUE(ComparePackages(&a, &b, &diff));
    EXPECT_EQ(std::vector<int>(diff.collected, diff.collected + diff.collectedCount), c.collected);
    EXPECT_EQ(std::vector<int>(diff.added, diff.added + diff.addedCount), c.added);
    FreePackageDiff(&diff);
}

// In DuplicatesCounted, old 0 pairs with new 0 and old 1 with new 1, which leaves old 2 and 3. In
// NegativeZeroIsAnotherZ, old 0 has no match and old 1 takes the only new entry, so collected is
// {0}.
INSTANTIATE_TEST_SUITE_P(
    Cases, PackageDiffCaseTest,
    ::testing::Values(
        DiffCase{"Unchanged", {kP, kQ}, {kQ, kP}, {}, {}},
        DiffCase{"OneCollected", {kP, kQ}, {kQ}, {0}, {}},
        DiffCase{"OneNew", {kQ}, {kP, kQ}, {}, {0}},
        // Three at one position before, one after: the first in file order
        // stays matched, the later two were collected.
        DiffCase{"DuplicatesCounted", {kP, kQ, kP, kP}, {kP, kQ}, {2, 3}, {}},
        DiffCase{"DuplicatesAdded", {kP}, {kP, kP, kQ, kP}, {}, {1, 2, 3}},
        DiffCase{"NegativeZeroIsAnotherX", {kZero}, {kNegativeZeroX}, {0}, {0}},
        DiffCase{"NegativeZeroIsAnotherZ", {kNegativeZeroZ, kZero}, {kZero}, {0}, {}},
        // NaN never equals itself as a number, yet it is one position by its bits.
        DiffCase{"SameNanIsThePackage", {kNan1, kP}, {kP, kNan1}, {}, {}},
        DiffCase{"NanPayloadsDiffer", {kNan1}, {kNan2}, {0}, {0}},
        DiffCase{"NanSignDiffers", {kNan1, kNegativeNan1}, {kNegativeNan1}, {0}, {}},
        DiffCase{"InfinityIsAPosition", {kInfinity, kNan1}, {kInfinity}, {1}, {}},
        DiffCase{"AllCollected", {kP, kQ, kP}, {}, {0, 1, 2}, {}},
        DiffCase{"AllNew", {}, {kQ, kQ}, {}, {0, 1}}),
    [](const ::testing::TestParamInfo<DiffCase>& info) { return info.param.name; });

TEST(PackageDiff, EmptyListsHaveNothingToTell)
{
    // A null entries pointer with a count of 0 must be accepted on both sides.
    PackageList none = {NULL, 0, 0};
    PackageDiff diff;
    ASSERT_TRUE(ComparePackages(&none, &none, &diff));
    EXPECT_EQ(diff.collectedCount, 0);
    EXPECT_EQ(diff.addedCount, 0);
    FreePackageDiff(&diff);
}

}  // namespace

namespace {

TEST(CollectedPackagesTest, TheCollectedAreTheOldListsEntriesInItsOrder)
{
    PackageEntry a = {1, 2, 3};
    PackageEntry b = {4, 5, 6};
    PackageEntry c = {7, 8, 9};
    // Old {c, a, b, a} against new {a, b}: old 1 takes new 0 and old 2 takes new 1, so old 0 and
    // old 3 are collected.
    PackageEntry olderEntries[] = {c, a, b, a};
    PackageEntry newerEntries[] = {a, b};
    PackageList older = {olderEntries, 4, 4};
    PackageList newer = {newerEntries, 2, 2};
    PackageDiff diff;
    ASSERT_TRUE(ComparePackages(&older, &newer, &diff));
    PackageList collected;
    // The collected list copies the old list's entries at the collected indices, in that order: c,
    // then a.
    ASSERT_TRUE(CollectedPackages(&older, &diff, &collected));
    ASSERT_EQ(collected.packageCount, 2);
    EXPECT_TRUE(SameBits(collected.entries[0], c));
    EXPECT_TRUE(SameBits(collected.entries[1], a));
    free(collected.entries);
    FreePackageDiff(&diff);

    // The same diff struct is reused after FreePackageDiff. With the lists swapped, every entry of
    // the shorter list finds a match.
    ASSERT_TRUE(ComparePackages(&newer, &older, &diff));  // only added
    ASSERT_TRUE(CollectedPackages(&newer, &diff, &collected));
    EXPECT_EQ(collected.packageCount, 0);
    // With nothing collected, the list has a count of 0 and a null entries pointer.
    EXPECT_EQ(collected.entries, nullptr);
    FreePackageDiff(&diff);
}

}  // namespace
