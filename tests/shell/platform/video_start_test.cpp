// The real viewer when SDL cannot start the video driver asked for: it
// names the driver and SDL's reason in its own words and ends with status 1,
// instead of running without a window or blaming the GL surface.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/tool_runner.h"

extern char** environ;

namespace {

const int kWaitSteps = 400;  // of 50 ms: 20 s
const useconds_t kStep = 50000;

struct Outcome {
    int status;  // exit status; -1 when the viewer had to be killed
    std::string err;
};

bool IsDisplayVariable(const char* entry)
{
    static const char* const kNames[] = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=",
                                         "XDG_RUNTIME_DIR=", "PATH="};
    for (const char* name : kNames) {
        if (strncmp(entry, name, strlen(name)) == 0) {
            return true;
        }
    }
    return false;
}

// Runs the viewer with no display of any kind and the given extra
// environment. No program can be found on PATH, so no box can be shown
// either and the report goes to standard error.
Outcome RunViewerWithout(const TempDir& dir, const std::vector<std::string>& extra)
{
    std::vector<std::string> env;
    for (char** e = environ; *e != NULL; e++) {
        if (!IsDisplayVariable(*e)) {
            env.push_back(*e);
        }
    }
    env.push_back("XDG_RUNTIME_DIR=" + dir.path());
    env.push_back("PATH=" + dir.File("no-programs"));
    env.push_back("LSAN_OPTIONS=suppressions=" HM_LSAN_DISPLAY_SUPPRESSIONS);
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(&e[0]);
    }
    envp.push_back(NULL);

    std::string errPath = dir.File("err");
    Outcome outcome = {-1, ""};
    pid_t pid = fork();
    if (pid == 0) {
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int none = open("/dev/null", O_RDWR);
        dup2(none, 0);
        dup2(none, 1);
        dup2(err, 2);
        char* argv[] = {(char*)HM_VIEWER_PATH, NULL};
        execve(HM_VIEWER_PATH, argv, envp.data());
        _exit(127);
    }
    for (int i = 0; i < kWaitSteps && pid > 0; i++) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pid = 0;
        } else {
            usleep(kStep);
        }
    }
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, NULL, 0);
    }
    outcome.err = ReadWholeFile(errPath);
    return outcome;
}

struct DriverCase {
    const char* name;
    std::vector<std::string> environment;
    const char* driver;  // as the report names it
    const char* reason;  // SDL's words
};

void PrintTo(const DriverCase& c, std::ostream* os)
{
    *os << c.name;
}

class VideoStartTest : public ::testing::TestWithParam<DriverCase> {};

TEST_P(VideoStartTest, NamesTheDriverAndSdlsReasonAndEndsWithStatus1)
{
    const DriverCase& c = GetParam();
    TempDir dir;
    Outcome outcome = RunViewerWithout(dir, c.environment);
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_NE(outcome.err.find(std::string("SDL's video driver \"") + c.driver + "\""),
              std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("SDL_VIDEODRIVER"), std::string::npos) << outcome.err;
    // The report of a missing GL surface would send the user the wrong way.
    EXPECT_EQ(outcome.err.find("OpenGL"), std::string::npos) << outcome.err;
}

const DriverCase kDriverCases[] = {
    {"WaylandWithoutACompositor",
     {"SDL_VIDEODRIVER=wayland", "WAYLAND_DISPLAY=hm-no-compositor"},
     "wayland",
     "wayland not available"},
    {"X11WithoutADisplay", {"SDL_VIDEODRIVER=x11"}, "x11", "x11 not available"},
    {"ADriverSdlDoesNotKnow",
     {"SDL_VIDEODRIVER=no-such-driver"},
     "no-such-driver",
     "no-such-driver not available"},
};

// With no display at all and no driver asked for, SDL falls back to a
// driver that shows nothing; the viewer must not run unseen for ever.
TEST(NoDisplayTest, TheViewerSaysSoAndEndsWithStatus1)
{
    TempDir dir;
    Outcome outcome = RunViewerWithout(dir, {});
    EXPECT_EQ(outcome.status, 1) << outcome.err;
    EXPECT_NE(outcome.err.find("none of SDL's video drivers could start"), std::string::npos)
        << outcome.err;
    EXPECT_NE(outcome.err.find("no display was found (SDL tried x11, wayland"), std::string::npos)
        << outcome.err;
    EXPECT_EQ(outcome.err.find("OpenGL"), std::string::npos) << outcome.err;
}

INSTANTIATE_TEST_SUITE_P(Drivers, VideoStartTest, ::testing::ValuesIn(kDriverCases),
                         [](const ::testing::TestParamInfo<DriverCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
