// The state record's reset: whatever the viewer did with it, a reset gives
// the state a fresh process starts from, and frees what the state held
// (the sanitizer build's leak check sees it when it does not). What the
// start values are is seen where they act: the first frame, the first
// window, the first pass.
#include "state/viewer_state.h"

#include <stdlib.h>
#include <string.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The state's bytes after a reset from `before`.
std::vector<unsigned char> ResetFrom(const std::vector<unsigned char>& before)
{
    memcpy(&g_state, before.data(), sizeof g_state);
    ResetViewerState();
    std::vector<unsigned char> after(sizeof g_state);
    memcpy(after.data(), &g_state, sizeof g_state);
    return after;
}

TEST(ViewerState, ResetForgetsEverythingTheViewerDid)
{
    std::vector<unsigned char> fresh(sizeof g_state, 0);
    std::vector<unsigned char> start = ResetFrom(fresh);

    // Every byte used, and every list held, so that a field the reset
    // forgets shows, and a list it does not free leaks.
    memset(&g_state, 0x5A, sizeof g_state);
    g_state.packages.entries = (PackageEntry*)malloc(3 * sizeof(PackageEntry));
    g_state.packages.packageCount = 3;
    g_state.pickups.ghosts.entries = (PackageEntry*)malloc(2 * sizeof(PackageEntry));
    g_state.pickups.ghosts.packageCount = 2;
    g_state.route.order = (int*)malloc(3 * sizeof(int));
    g_state.route.count = 3;
    ResetViewerState();
    std::vector<unsigned char> after(sizeof g_state);
    memcpy(after.data(), &g_state, sizeof g_state);

    EXPECT_TRUE(after == start) << "a field keeps what the viewer did with it";
}

}  // namespace
