// hm-package-tool diff's work on two 30 MB savegames: reading both with the
// viewer's reader and comparing their packages, and the comparison alone.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "savegame/load_savegame.h"
#include "savegame/package_diff.h"
#include "tools/savegame_writer/savegame_writer.h"

namespace {

// Paths of the two generated savegames, older first; both are built on first use.
struct SavegamePair {
    std::string older;
    std::string newer;
};

// 30 MB of records each, one in ten a package; between the two, one package
// in fifty was collected and a few hundred came back from an older save.
const SavegamePair& BigSavegames()
{
    // Static, so both benchmarks share one pair of files, written once per process.
    static SavegamePair pair;
    if (pair.older.empty()) {
        // The process id in the name keeps two runs at once from sharing files.
        std::string stem = "/tmp/hm-bench-diff-" + std::to_string(getpid());
        pair.older = stem + "-old.b";
        pair.newer = stem + "-new.b";
        // 30,000,000 / 88 gives 340,909 records, of which records / 10 = 34,090 are packages.
        int records = 30 * 1000 * 1000 / 88;
        SampleLayout layout = {{1200, 64, 0, 5300, 412}, 0, 0};
        std::vector<SampleRecord> older = SampleRecords(records / 10, records - records / 10, 5);
        std::vector<SampleRecord> newer = older;
        int packages = 0;
        for (SampleRecord& r : newer) {
            // Packages 0, 50, 100 and so on in the newer copy lose their type: 682 of 34,090 count
            // as collected.
            if (r.type == kPackageRecordType && packages++ % 50 == 0) {
                r.type = 0;
            }
        }
        // Records 0, 97, … 29,003 become packages. Any that already were, or were just cleared, do
        // not count as new, so up to 300 appear.
        for (int i = 0; i < 300; i++) {
            newer[(size_t)i * 97].type = kPackageRecordType;
        }
        WriteFileBytes(pair.older, BuildSavegame(layout, older));
        WriteFileBytes(pair.newer, BuildSavegame(layout, newer));
        // A lambda without captures can serve as the atexit function because pair is static.
        atexit([] {
            unlink(pair.older.c_str());
            unlink(pair.newer.c_str());
        });
    }
    return pair;
}

void BM_ReadAndCompare(benchmark::State& state)
{
    const SavegamePair& pair = BigSavegames();
    int collected = 0;
    int added = 0;
    // Each iteration reads both files and compares them; the counters keep the last iteration's
    // counts.
    for (auto _ : state) {
        PackageList older;
        PackageList newer;
        if (ReadSavegame(pair.older.c_str(), &older) != kSavegameRead ||
            ReadSavegame(pair.newer.c_str(), &newer) != kSavegameRead) {
            state.SkipWithError("cannot read the savegames");
            return;
        }
        PackageDiff diff;
        ComparePackages(&older, &newer, &diff);
        collected = diff.collectedCount;
        added = diff.addedCount;
        FreePackageDiff(&diff);
        free(older.entries);
        free(newer.entries);
    }
    state.counters["collected"] = collected;
    state.counters["new"] = added;
    // Two files of about 30 MB are read per iteration, hence 60,000,000 bytes.
    state.SetBytesProcessed(state.iterations() * (int64_t)60000000);
}
BENCHMARK(BM_ReadAndCompare)->Unit(benchmark::kMillisecond);

void BM_CompareOnly(benchmark::State& state)
{
    const SavegamePair& pair = BigSavegames();
    PackageList older;
    PackageList newer;
    // Read once, outside the timed loop, so only ComparePackages and freeing the diff are
    // measured.
    if (ReadSavegame(pair.older.c_str(), &older) != kSavegameRead ||
        ReadSavegame(pair.newer.c_str(), &newer) != kSavegameRead) {
        state.SkipWithError("cannot read the savegames");
        return;
    }
    for (auto _ : state) {
        PackageDiff diff;
        ComparePackages(&older, &newer, &diff);
        benchmark::DoNotOptimize(diff.collectedCount);
        FreePackageDiff(&diff);
    }
    state.counters["packages"] = older.packageCount;
    free(older.entries);
    free(newer.entries);
}
BENCHMARK(BM_CompareOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
