// The nearest list the viewer asks for once a frame: a few thousand packages
// spread over the map, five wanted (the pin's list) or one (the package under
// the pointer). A frame at 60 Hz has 16.7 ms; the list should take a small
// part of a millisecond. The worst order (each package nearer than all before
// it, so every one enters the list) and the tool's largest asks (every one
// of a quarter of a million packages) show the O(count log wanted) bound.
#include <stdint.h>

#include <benchmark/benchmark.h>

#include <vector>

#include "savegame/nearest_packages.h"

namespace {

// Packages over the whole map, -2048 to 2048, from a fixed sequence.
std::vector<PackageEntry> SpreadPackages(int count)
{
    std::vector<PackageEntry> entries;
    uint32_t state = 99;
    for (int i = 0; i < count; i++) {
        state = state * 1664525u + 1013904223u;
        float x = (float)(state >> 8) / 16777216.0f * 4096.0f - 2048.0f;
        state = state * 1664525u + 1013904223u;
        float y = (float)(state >> 8) / 16777216.0f * 4096.0f - 2048.0f;
        entries.push_back(PackageEntry{x, y, (float)(i % 25)});
    }
    return entries;
}

// Packages on a line towards the point, the farthest first.
std::vector<PackageEntry> ApproachingPackages(int count)
{
    std::vector<PackageEntry> entries;
    for (int i = 0; i < count; i++) {
        entries.push_back(PackageEntry{(float)(count - i), 0.5f, 12.0f});
    }
    return entries;
}

void RunNearest(benchmark::State& state, std::vector<PackageEntry> entries)
{
    PackageList list = {entries.data(), (int)entries.size(), (int)entries.size()};
    int wanted = (int)state.range(1);
    std::vector<NearPackage> out((size_t)wanted);
    float x = 100.25f;
    for (auto _ : state) {
        // The point moves a little each time, as a pointer does.
        x += 0.5f;
        if (x > 200.0f) {
            x = 100.25f;
        }
        int count = FindNearestPackages(&list, x, -37.5f, wanted, out.data());
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * (int64_t)entries.size());
}

void BM_NearestSpread(benchmark::State& state)
{
    RunNearest(state, SpreadPackages((int)state.range(0)));
}
BENCHMARK(BM_NearestSpread)
    ->Args({1000, 1})
    ->Args({5000, 1})
    ->Args({5000, 5})
    ->Args({5000, 100})
    ->Args({100000, 5})
    ->Args({250000, 250000})
    ->Unit(benchmark::kMicrosecond);

void BM_NearestWorstOrder(benchmark::State& state)
{
    RunNearest(state, ApproachingPackages((int)state.range(0)));
}
BENCHMARK(BM_NearestWorstOrder)
    ->Args({5000, 5})
    ->Args({250000, 250000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
