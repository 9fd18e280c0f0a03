// The cost of a frame under Mesa's software renderer, drawn off the screen:
// RenderFrame with 100 markers and the side panel, against a frame that only
// clears, at 640 x 480 and 1920 x 1080; and RenderFrame with the information
// layer on (the pointer on a marker, a pin, the nearest list), the frame
// of the player's mode and the frame with the route through the hundred
// shown, each of which should cost at most a tenth more than the plain
// frame; BM_CostOverPlainFrame measures that ratio from alternating pairs,
// which a shared machine's drifting load disturbs far less than two
// separate timings. Each frame is finished (glFinish)
// before the next, so the time is the drawing itself; presentation is the
// window layer's and not measured here. Needs no display.
//
// Run from the build directory, where the pictures are:
//   cd build && ./bench/bench_render --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "view/player_view.h"
#include "view/view_geometry.h"
#include "view/viewer_constants.h"
#include "state/viewer_state.h"
#include "render/render.h"
#include "shell/route_planning.h"
#include "tests/support/viewer_work.h"
#include "tests/support/offscreen_frame.h"

namespace {

// A full list: 100 packages spread over the map at all three heights.
void SetHundredPackages(void)
{
    free(g_state.packages.entries);
    g_state.packages.entries = (PackageEntry*)malloc(100 * sizeof(PackageEntry));
    for (int i = 0; i < 100; i++) {
        PackageEntry* p = &g_state.packages.entries[i];
        p->x = (float)((i * 613) % 4000 - 2000);
        p->y = (float)((i * 389) % 4000 - 2000);
        p->z = (float)(i % 3) * 7.0f + 5.0f;
    }
    g_state.packages.packageCount = 100;
    g_state.packages.capacity = 100;
}

void DrawViewerFrame(void)
{
    RenderFrame();
    glFinish();
}

void DrawClearFrame(void)
{
    glClearColor(0.05f, 0.05f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
}

void RunFrames(benchmark::State& state, void (*draw)(void))
{
    int w = (int)state.range(0);
    int h = (int)state.range(1);
    if (!OpenOffscreenFrame(w, h)) {
        state.SkipWithError("no OpenGL to draw with");
        return;
    }
    SetHundredPackages();
    // The first frame draws the panel opaque; the steady state is what counts.
    draw();
    draw();
    for (auto _ : state) {
        draw();
    }
    CloseOffscreenFrame();
}

void BM_RenderFrame(benchmark::State& state)
{
    RunFrames(state, DrawViewerFrame);
}

void BM_ClearFrame(benchmark::State& state)
{
    RunFrames(state, DrawClearFrame);
}

// The layer on, the pointer on the first marker, a pin: every addition of
// the map's plane but the ghosts, and a full panel.
void DrawInfoFrame(void)
{
    g_state.info.on = 1;
    g_state.pin = PinRecord{1, -400.0f, 300.0f};
    ViewGeometry view = WindowViewGeometry(g_state.clientWidth, g_state.clientHeight, g_state.zoom,
                                           g_state.panX, g_state.panY);
    double x = 0.0;
    double y = 0.0;
    WorldToClient(&view, g_state.packages.entries[0].x, g_state.packages.entries[0].y, &x, &y);
    g_state.pointerInside = 1;
    g_state.mouseX = (int)x;
    g_state.mouseY = (int)y;
    RenderFrame();
    glFinish();
}

void BM_RenderFrameWithInfo(benchmark::State& state)
{
    RunFrames(state, DrawInfoFrame);
}

// The player's mode at its whole-map view: the map in the area left of the
// panel, markers on their rims, the panel's text at the window's scale.
void DrawPlayerFrame(void)
{
    g_state.player.on = 1;
    ViewGeometry view = PlayerViewGeometry(g_state.clientWidth, g_state.clientHeight, 100.0f,
                                           0.0f, 0.0f);
    ClampPlayerView(&view);
    g_state.zoom = view.zoom;
    RenderFrame();
    glFinish();
}

void BM_PlayerFrame(benchmark::State& state)
{
    RunFrames(state, DrawPlayerFrame);
}

// The route from a pin through all hundred, planned once before the frames
// as the viewer plans it on 'R'; the frame draws the stored order.
void DrawRouteFrame(void)
{
    g_state.pin = PinRecord{1, -400.0f, 300.0f};
    g_state.route.on = 1;
    if (g_state.route.order == NULL) {
        StartRoutePlan(&g_state.route, &g_state.packages, &g_state.pin, NULL);
        WaitForViewerWork();
    }
    RenderFrame();
    glFinish();
}

void BM_RenderFrameWithRoute(benchmark::State& state)
{
    RunFrames(state, DrawRouteFrame);
}

// The classic frame, whatever the frame before showed; a stored route
// stays stored.
void DrawPlainFrame(void)
{
    g_state.info.on = 0;
    g_state.pin.set = 0;
    g_state.pointerInside = 0;
    g_state.route.on = 0;
    g_state.player.on = 0;
    g_state.zoom = kStartZoom;
    g_state.panX = 0.0f;
    g_state.panY = 0.0f;
    RenderFrame();
    glFinish();
}

double Milliseconds(std::chrono::steady_clock::time_point from,
                    std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The cost of an addition as a ratio to the plain frame, from pairs: each
// iteration draws a plain frame and then the addition's, so that the load
// of a shared machine, which drifts over seconds, weighs on both alike.
// The counter `ratio` is the median of the pairs' ratios (1.10: a tenth
// more); range(0) picks the addition: 0 the information layer, 1 the
// route, 2 the player's mode.
void BM_CostOverPlainFrame(benchmark::State& state)
{
    static void (*const kDraw[3])(void) = {DrawInfoFrame, DrawRouteFrame, DrawPlayerFrame};
    void (*draw)(void) = kDraw[state.range(0)];
    int w = (int)state.range(1);
    int h = (int)state.range(2);
    if (!OpenOffscreenFrame(w, h)) {
        state.SkipWithError("no OpenGL to draw with");
        return;
    }
    SetHundredPackages();
    for (int i = 0; i < 3; i++) {
        DrawPlainFrame();
        draw();
    }
    std::vector<double> ratios;
    for (auto _ : state) {
        std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        DrawPlainFrame();
        std::chrono::steady_clock::time_point middle = std::chrono::steady_clock::now();
        draw();
        std::chrono::steady_clock::time_point end = std::chrono::steady_clock::now();
        ratios.push_back(Milliseconds(middle, end) / Milliseconds(start, middle));
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["ratio"] = ratios.empty() ? 0.0 : ratios[ratios.size() / 2];
    CloseOffscreenFrame();
}

// Wall-clock time: the software renderer draws on threads of its own.
BENCHMARK(BM_RenderFrame)
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RenderFrameWithInfo)
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RenderFrameWithRoute)
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PlayerFrame)
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CostOverPlainFrame)
    ->ArgNames({"info_route_player", "w", "h"})
    ->ArgsProduct({{0, 1, 2}, {640}, {480}})
    ->ArgsProduct({{0, 1, 2}, {1920}, {1080}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ClearFrame)
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (access("font.bmp", R_OK) != 0 || access("HMmap.bmp", R_OK) != 0) {
        fprintf(stderr, "bench_render: run it from the build directory, beside the pictures\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
