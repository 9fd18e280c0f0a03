// What following the open savegame costs: the stamp query made on every
// timer tick, a whole tick while the savegame is unchanged, and the quiet
// read once it has changed, for the demo savegame's size and for 30 MB.
#include <string.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <string>

#include "state/viewer_state.h"
#include "savegame/follow_savegame.h"
#include "savegame/load_savegame.h"
#include "tools/savegame_writer/savegame_writer.h"

namespace {

// A savegame of about `megabytes` MB (0: the demo's 72 packages), written
// once per run.
std::string Savegame(int megabytes)
{
    std::string path = "/tmp/hm-bench-follow-" + std::to_string(getpid()) + "-" +
                       std::to_string(megabytes) + ".b";
    if (access(path.c_str(), F_OK) != 0) {
        int records = megabytes > 0 ? megabytes * 1000 * 1000 / 88 : 400;
        int packages = megabytes > 0 ? records / 10 : 72;
        SampleLayout layout = {{1200, 64, 0, 5300, 412}, 0, 0};
        WriteFileBytes(path, BuildSavegame(layout, SampleRecords(packages, records - packages, 5)));
    }
    return path;
}

void BM_StampQuery(benchmark::State& state)
{
    std::string path = Savegame(0);
    for (auto _ : state) {
        SavegameStamp stamp = QuerySavegameStamp(path.c_str());
        benchmark::DoNotOptimize(stamp);
    }
    unlink(path.c_str());
}
BENCHMARK(BM_StampQuery);

void BM_FollowTickUnchanged(benchmark::State& state)
{
    std::string path = Savegame(0);
    ResetViewerState();
    strcpy(g_state.savegamePath, path.c_str());
    StartFollowingSavegame(&g_state.follow, g_state.savegamePath);
    LoadSavegame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            FollowSavegame(&g_state.follow, g_state.savegamePath, &g_state.packages, NULL));
    }
    ResetViewerState();
    unlink(path.c_str());
}
BENCHMARK(BM_FollowTickUnchanged);

void BM_QuietRead(benchmark::State& state)
{
    std::string path = Savegame((int)state.range(0));
    PackageList list = {};
    for (auto _ : state) {
        if (ReadSavegame(path.c_str(), &list) != kSavegameRead) {
            state.SkipWithError("the savegame did not read");
            break;
        }
        benchmark::DoNotOptimize(list.entries);
        free(list.entries);
    }
    unlink(path.c_str());
}
BENCHMARK(BM_QuietRead)->Arg(0)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
