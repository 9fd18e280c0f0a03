// The viewer's start-up to its first frame, on a real window: the window and
// its GL surface, both pictures loaded and uploaded, the font's lists, one
// frame drawn, swapped and finished. Needs a display.
//
// Run from the build directory, where the pictures are:
//   cd build && DISPLAY=:0 LIBGL_ALWAYS_SOFTWARE=1 ./bench/bench_startup
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "core/viewer_state.h"
#include "render/render.h"
#include "shell/platform/sdl/window_internal.h"
#include "tests/support/viewer_window.h"

namespace {

// Window, surface, pictures loaded and uploaded, font lists, first frame
// shown (unpaced: swap interval 0) and finished.
void BM_StartupToFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        if (OpenViewerWindow(0, 0, 640, 480) == NULL) {
            state.SkipWithError("no window");
            return;
        }
        ShowWindow(g_state.hWnd, SW_SHOWNORMAL);
        SDL_GL_SetSwapInterval(0);
        DrawFrameWithoutSwap();
        SDL_GL_SwapWindow(SdlWindowOf(g_state.hWnd));
        glFinish();
        state.PauseTiming();
        CloseViewerWindow();
        state.ResumeTiming();
    }
}

// Wall-clock time: the software renderer draws on threads of its own.
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    if (getenv("DISPLAY") == NULL) {
        fprintf(stderr, "bench_startup: needs a display with OpenGL\n");
        return 1;
    }
    if (access("font.bmp", R_OK) != 0 || access("HMmap.bmp", R_OK) != 0) {
        fprintf(stderr, "bench_startup: run it from the build directory, beside the pictures\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
