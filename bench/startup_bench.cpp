// The viewer's start-up to its first frame, on a real window: the window and
// its GL surface, both pictures loaded and uploaded, the font's lists, one
// frame drawn, swapped and finished; with the build's 2048 x 2048 map and
// with a 4096 x 4096 one, as an imported map may be. Each runs in a folder
// of its own that holds the font and the map. Needs a display.
//
// Run from the build directory, where the pictures are:
//   cd build && DISPLAY=:0 LIBGL_ALWAYS_SOFTWARE=1 ./bench/bench_startup
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "state/viewer_state.h"
#include "image/map_bmp.h"
#include "render/render.h"
#include "platform/sdl/window_internal.h"
#include "tests/support/viewer_window.h"

namespace {

std::string g_buildDir;

bool CopyFile(const std::string& from, const std::string& to)
{
    FILE* in = fopen(from.c_str(), "rb");
    FILE* out = fopen(to.c_str(), "wb");
    bool copied = in != NULL && out != NULL;
    char buffer[65536];
    size_t got;
    while (copied && (got = fread(buffer, 1, sizeof buffer, in)) > 0) {
        copied = fwrite(buffer, 1, got, out) == got;
    }
    if (in != NULL) {
        fclose(in);
    }
    if (out != NULL) {
        copied = fclose(out) == 0 && copied;
    }
    return copied;
}

// A folder with the build's font and a map of `side` pixels: the build's
// own for 2048, else one painted here with the map import's BMP writer.
bool MakeStartupFolder(int side, std::string* folder)
{
    *folder = "/tmp/hm-bench-startup-" + std::to_string(side) + "-" + std::to_string(getpid());
    mkdir(folder->c_str(), 0700);
    std::string map = *folder + "/HMmap.bmp";
    if (!CopyFile(g_buildDir + "/font.bmp", *folder + "/font.bmp")) {
        return false;
    }
    if (side == 2048) {
        return CopyFile(g_buildDir + "/HMmap.bmp", map);
    }
    std::vector<unsigned char> bmp(MapBmpSize(side));
    unsigned char* rows = bmp.data() + kMapBmpHeaderBytes;
    for (size_t i = 0; i < (size_t)side * side * 3; i++) {
        rows[i] = (unsigned char)((i * 7) ^ (i / ((size_t)side * 3)));
    }
    FinishMapBmp(bmp.data(), side);
    FILE* out = fopen(map.c_str(), "wb");
    bool written = out != NULL && fwrite(bmp.data(), 1, bmp.size(), out) == bmp.size();
    return out != NULL && fclose(out) == 0 && written;
}

void RemoveStartupFolder(const std::string& folder)
{
    remove((folder + "/font.bmp").c_str());
    remove((folder + "/HMmap.bmp").c_str());
    rmdir(folder.c_str());
}

// Window, surface, pictures loaded and uploaded, font lists, first frame
// shown (unpaced: swap interval 0) and finished; the map range(0) pixels
// square.
void BM_StartupToFirstFrame(benchmark::State& state)
{
    std::string folder;
    if (!MakeStartupFolder((int)state.range(0), &folder) || chdir(folder.c_str()) != 0) {
        state.SkipWithError("no folder with the pictures");
        RemoveStartupFolder(folder);
        return;
    }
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
    if (chdir(g_buildDir.c_str()) != 0) {
        state.SkipWithError("cannot return to the build directory");
    }
    RemoveStartupFolder(folder);
}

// Wall-clock time: the software renderer draws on threads of its own.
BENCHMARK(BM_StartupToFirstFrame)
    ->Arg(2048)
    ->Arg(4096)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
    char buildDir[4096];
    if (getcwd(buildDir, sizeof buildDir) == NULL) {
        return 1;
    }
    g_buildDir = buildDir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
