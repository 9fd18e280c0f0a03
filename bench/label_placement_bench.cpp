// Placing the numbers of the route's next stops (3) or the nearest list's
// ranks (5) among a thousand markers, as a frame does every time it is
// drawn. A frame at 60 Hz has 16.7 ms; placing should take a small part of
// a millisecond. Spread: the markers over a full HD map area, as a large
// savegame at the whole-map view. Crowded: all of them packed within 200
// pixels of the labelled points, so the labels go out past the crowd.
// Covered: packed within 400 pixels, so every place near the points covers
// some and all of them are counted (the most work a label takes).
#include <stdint.h>

#include <benchmark/benchmark.h>

#include <vector>

#include "guide/label_placement.h"

namespace {

const PixelBox kArea = {0, 0, 1584, 1080};
const double kMarkerHalf = 4.5;  // the player's markers, 9 pixels across
const double kCentreX = 800.0;
const double kCentreY = 500.0;

double Next(uint32_t* state)
{
    *state = *state * 1664525u + 1013904223u;
    return (double)(*state >> 8) / 16777216.0;
}

// `count` markers in a square of `side` pixels around the centre, the
// labelled points among the first of them.
std::vector<ScreenMarker> Markers(int count, double side)
{
    std::vector<ScreenMarker> markers;
    uint32_t state = 26;
    for (int i = 0; i < count; i++) {
        double x = kCentreX + (Next(&state) - 0.5) * side;
        double y = kCentreY + (Next(&state) - 0.5) * side;
        markers.push_back(ScreenMarker{x, y, kMarkerHalf});
    }
    return markers;
}

void RunPlacement(benchmark::State& state, double side)
{
    int labels = (int)state.range(0);
    std::vector<ScreenMarker> markers = Markers(1000, side);
    // The stops: a few markers next to each other near the centre.
    std::vector<LabelRequest> requests;
    for (int i = 0; i < labels; i++) {
        markers[i].x = kCentreX + 3.0 * i;
        markers[i].y = kCentreY + 2.0 * i;
        requests.push_back(LabelRequest{markers[i].x, markers[i].y, kMarkerHalf, 34, 34});
    }
    std::vector<PlacedLabel> placed(requests.size());
    for (auto _ : state) {
        PlaceLabels(requests.data(), labels, markers.data(), (int)markers.size(), &kArea,
                    placed.data());
        benchmark::DoNotOptimize(placed.data());
    }
    int covered = 0;
    for (const PlacedLabel& p : placed) {
        covered += p.coveredMarkers;
    }
    // Markers under the labels: 0 unless every place near was covered.
    state.counters["covered"] = covered;
}

void BM_PlaceLabelsSpread(benchmark::State& state)
{
    RunPlacement(state, 1000.0);
}

void BM_PlaceLabelsCrowded(benchmark::State& state)
{
    RunPlacement(state, 200.0);
}

void BM_PlaceLabelsCovered(benchmark::State& state)
{
    RunPlacement(state, 400.0);
}

BENCHMARK(BM_PlaceLabelsSpread)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceLabelsCrowded)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlaceLabelsCovered)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
