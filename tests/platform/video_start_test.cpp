// The real viewer when SDL cannot start the video driver asked for: it
// names the driver and SDL's reason in its own words and ends with status 1,
// instead of running without a window or blaming the GL surface.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include "tests/support/display.h"
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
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
    bool seen;  // whether `seen` below said yes before the end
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
// environment, until it ends, or for at most 20 s, or until `seen`, asked
// at each step, says yes. No program can be found on PATH, so no box can be
// shown either where there is no display, and the report goes to standard
// error.
Outcome RunViewerWithout(const TempDir& dir, const std::vector<std::string>& extra,
                         const std::function<bool(pid_t)>& seen = nullptr)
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
    Outcome outcome = {-1, "", false};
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
    for (int i = 0; i < kWaitSteps && pid > 0 && !outcome.seen; i++) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            pid = 0;
        } else if (seen && seen(pid)) {
            outcome.seen = true;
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

// The X server of the tests' display turns the viewer's first connection
// away, as a busy server can: the X11 driver fails once, and the viewer must
// try again instead of reporting that there is no display.
class RefusingDisplay {
public:
    // Listens at the socket of a free display number; the first client is
    // let in and dropped at once, before the X handshake, and the socket is
    // then replaced by a link to the real display's.
    bool Open(int realDisplay)
    {
        for (number_ = 500; number_ < 600; number_++) {
            path_ = "/tmp/.X11-unix/X" + std::to_string(number_);
            std::string lock = "/tmp/.X" + std::to_string(number_) + "-lock";
            struct stat st;
            if (lstat(path_.c_str(), &st) != 0 && lstat(lock.c_str(), &st) != 0) {
                break;
            }
        }
        listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
        struct sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
        if (listener_ < 0 || bind(listener_, (struct sockaddr*)&address, sizeof address) != 0 ||
            listen(listener_, 4) != 0) {
            return false;
        }
        std::string real = "/tmp/.X11-unix/X" + std::to_string(realDisplay);
        thread_ = std::thread([this, real] {
            int client = accept(listener_, NULL, NULL);
            if (client >= 0) {
                refused_ = true;
                close(client);
            }
            unlink(path_.c_str());
            linked_ = symlink(real.c_str(), path_.c_str()) == 0;
        });
        return true;
    }

    ~RefusingDisplay()
    {
        if (listener_ >= 0) {
            shutdown(listener_, SHUT_RDWR);
        }
        if (thread_.joinable()) {
            thread_.join();
        }
        if (listener_ >= 0) {
            close(listener_);
        }
        unlink(path_.c_str());
    }

    std::string Name() const { return ":" + std::to_string(number_); }
    bool Refused() const { return refused_; }
    bool Linked() const { return linked_; }

private:
    int number_ = 0;
    std::string path_;
    int listener_ = -1;
    std::thread thread_;
    std::atomic<bool> refused_{false};
    std::atomic<bool> linked_{false};
};

// Whether the viewer of process pid shows its window on the tests' display
// (SDL names the process of a window in _NET_WM_PID). Its box saying that
// no display was found would be another window, with another title.
bool ViewerWindowShows(pid_t pid)
{
    char command[128];
    snprintf(command, sizeof command,
             "xdotool search --pid %d --name '^Hollowmarrane  Package Viewer' 2>/dev/null", (int)pid);
    FILE* search = popen(command, "r");
    if (search == NULL) {
        return false;
    }
    char line[64];
    bool found = fgets(line, sizeof line, search) != NULL;
    pclose(search);
    return found;
}

TEST(BusyDisplayTest, AConnectionTurnedAwayOnceIsTriedAgain)
{
    const char* display = getenv("DISPLAY");
    int real = -1;
    ASSERT_TRUE(DisplayIsUp());
    ASSERT_EQ(sscanf(display, ":%d", &real), 1)
        << "this test stands in for the X server of a local display (:N), and DISPLAY is "
        << display;
    RefusingDisplay busy;
    ASSERT_TRUE(busy.Open(real)) << strerror(errno);
    TempDir dir;
    Outcome outcome = RunViewerWithout(dir, {"DISPLAY=" + busy.Name()}, ViewerWindowShows);
    EXPECT_TRUE(busy.Refused());
    EXPECT_TRUE(busy.Linked());
    EXPECT_TRUE(outcome.seen) << "status " << outcome.status << ": " << outcome.err;
    EXPECT_EQ(outcome.err.find("cannot be opened"), std::string::npos) << outcome.err;
}

INSTANTIATE_TEST_SUITE_P(Drivers, VideoStartTest, ::testing::ValuesIn(kDriverCases),
                         [](const ::testing::TestParamInfo<DriverCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
