// Confirming a pickup: the packages a new save no longer has become ghosts
// for their time, counted as the tool's diff counts them.
#include "guide/note_pickups.h"

#include <stdlib.h>
#include <string.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

PackageList ListOf(std::vector<PackageEntry>* entries)
{
    PackageList list = {entries->data(), (int)entries->size(), (int)entries->size()};
    return list;
}

class NotePickupsTest : public ::testing::Test {
protected:
    void TearDown() override { free(pickups_.ghosts.entries); }

    // As the window procedure does: the comparison once, then the pickups.
    void Note(const PackageList* before, const PackageList* after, uint32_t nowMs)
    {
        PackageDiff diff;
        ASSERT_TRUE(ComparePackages(before, after, &diff));
        NotePickups(&pickups_, before, &diff, nowMs);
        FreePackageDiff(&diff);
    }

    PickupRecord pickups_ = {{NULL, 0, 0}, 0};
};

TEST_F(NotePickupsTest, TheMissingPackagesBecomeGhostsCountedPerPosition)
{
    // Two packages at one spot, one of them collected; another collected;
    // one that appeared (an older save) adds nothing.
    std::vector<PackageEntry> before = {{1, 2, 3}, {1, 2, 3}, {5, 5, 5}, {9, 9, 20}};
    std::vector<PackageEntry> after = {{1, 2, 3}, {9, 9, 20}, {7, 7, 7}};
    PackageList a = ListOf(&before);
    PackageList b = ListOf(&after);
    Note(&a, &b, 1000);
    ASSERT_EQ(pickups_.ghosts.packageCount, 2);
    EXPECT_EQ(pickups_.startMs, 1000u);
    EXPECT_EQ(pickups_.ghosts.entries[0].x, 1.0f);  // the second of the pair
    EXPECT_EQ(pickups_.ghosts.entries[1].x, 5.0f);
}

TEST_F(NotePickupsTest, ANewSaveReplacesTheGhostsAndNothingCollectedShowsNothing)
{
    std::vector<PackageEntry> before = {{1, 2, 3}, {5, 5, 5}};
    std::vector<PackageEntry> after = {{1, 2, 3}};
    PackageList a = ListOf(&before);
    PackageList b = ListOf(&after);
    Note(&a, &b, 1000);
    EXPECT_EQ(pickups_.ghosts.packageCount, 1);
    Note(&b, &b, 2000);
    EXPECT_EQ(pickups_.ghosts.packageCount, 0);
    EXPECT_EQ(pickups_.ghosts.entries, nullptr);
}

TEST_F(NotePickupsTest, GhostsGoWhenTheirTimeIsUpEvenAcrossTheClocksWrap)
{
    std::vector<PackageEntry> before = {{1, 2, 3}, {5, 5, 5}};
    std::vector<PackageEntry> after = {{1, 2, 3}};
    PackageList a = ListOf(&before);
    PackageList b = ListOf(&after);
    uint32_t start = 0xFFFFF000u;  // 4 s before the 32-bit clock wraps
    Note(&a, &b, start);
    ExpirePickups(&pickups_, start + kPickupShownMilliseconds - 1);
    EXPECT_EQ(pickups_.ghosts.packageCount, 1);
    ExpirePickups(&pickups_, start + kPickupShownMilliseconds);
    EXPECT_EQ(pickups_.ghosts.packageCount, 0);
}

}  // namespace
