// hm-package-tool render of the demo savegame at 640 x 480, start-up
// included: the whole process, as a script runs it, with no display. The
// off-screen GL is Mesa's software renderer unless a GPU is there.
//
// Run from the build directory, where the pictures are:
//   cd build && LIBGL_ALWAYS_SOFTWARE=1 ./bench/bench_render_command
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

// The environment without DISPLAY, so that nothing can reach a display.
std::vector<char*> EnvironmentWithoutDisplay()
{
    std::vector<char*> env;
    for (char** e = environ; *e != NULL; e++) {
        if (strncmp(*e, "DISPLAY=", 8) != 0) {
            env.push_back(*e);
        }
    }
    env.push_back(NULL);
    return env;
}

int RunTool(const std::vector<std::string>& args, std::vector<char*>& env)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(HM_PACKAGE_TOOL));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(NULL);
    pid_t pid;
    if (posix_spawn(&pid, HM_PACKAGE_TOOL, NULL, NULL, argv.data(), env.data()) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_RenderCommand(benchmark::State& state)
{
    std::string out = "/tmp/hm-bench-render-" + std::to_string(getpid()) + ".png";
    std::string size = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
    std::vector<char*> env = EnvironmentWithoutDisplay();
    for (auto _ : state) {
        if (RunTool({"render", "--size", size, "--out", out, "samples/demo.b"}, env) != 0) {
            state.SkipWithError("render failed; run from the build directory");
            break;
        }
    }
    unlink(out.c_str());
}
BENCHMARK(BM_RenderCommand)
    ->Args({640, 480})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
