// hm-package-tool serve as a whole process, measured over the loopback:
//   ChangeToPage   a save renamed over the followed savegame, to the moment
//                  a live page has the change (the follower waits for two
//                  equal stamps 250 ms apart first, as the viewer does);
//   FirstLoad      everything the map page loads, on one connection, with
//                  its size;
//   IdlePages      the server's processor time while 100 live pages are
//                  connected and nothing changes, and that a change then
//                  reaches all of them;
//   ChangeBesideAStalledClient  ChangeToPage while another client has asked
//                  for the map five times and reads nothing.
// Runs from the build directory, beside the pictures and the samples:
//   cd build && bench/bench_serve
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Served {
    pid_t pid = -1;
    int port = 0;
    int out = -1;
    std::string savegame;
    std::string fewer;  // the same savegame with one package collected
    std::string full;
    bool collected = false;
};

Served g_served;

bool Start(void)
{
    char folder[] = "/tmp/hm-bench-serve-XXXXXX";
    if (mkdtemp(folder) == NULL) {
        return false;
    }
    std::string dir = folder;
    g_served.savegame = dir + "/slot.b";
    g_served.full = dir + "/full.b";
    g_served.fewer = dir + "/fewer.b";
    std::string prepare = "cp samples/demo.b " + g_served.full + " && cp samples/demo.b " +
                          g_served.savegame + " && " HM_TEST_COLLECT " " + g_served.full + " " +
                          g_served.fewer + " 1";
    if (system(prepare.c_str()) != 0) {
        return false;
    }
    int out[2];
    if (pipe(out) != 0) {
        return false;
    }
    g_served.pid = fork();
    if (g_served.pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        setenv("XDG_DATA_HOME", folder, 1);
        execl(HM_PACKAGE_TOOL, HM_PACKAGE_TOOL, "serve", "--port", "0", g_served.savegame.c_str(),
              (char*)NULL);
        _exit(127);
    }
    close(out[1]);
    g_served.out = out[0];
    std::string text;
    char chunk[1024];
    ssize_t got;
    while (text.find("Ctrl+C") == std::string::npos &&
           (got = read(out[0], chunk, sizeof chunk)) > 0) {
        text.append(chunk, (size_t)got);
    }
    size_t at = text.find("127.0.0.1:");
    g_served.port = at == std::string::npos ? 0 : atoi(text.c_str() + at + 10);
    return g_served.port > 0;
}

int Connect(void)
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons((uint16_t)g_served.port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, (sockaddr*)&address, sizeof address) != 0) {
        close(s);
        return -1;
    }
    return s;
}

std::string Request(const char* target, bool keep)
{
    return std::string("GET ") + target + " HTTP/1.1\r\nHost: 127.0.0.1:" +
           std::to_string(g_served.port) + "\r\n" + (keep ? "" : "Connection: close\r\n") +
           "\r\n";
}

// Reads from s until `text` has come; false after 10 s.
bool ReadUntil(int s, const char* text, std::string* seen)
{
    Clock::time_point end = Clock::now() + std::chrono::seconds(10);
    while (seen->find(text) == std::string::npos) {
        pollfd p = {s, POLLIN, 0};
        if (Clock::now() > end || poll(&p, 1, 100) < 0) {
            return false;
        }
        if (p.revents & POLLIN) {
            char chunk[65536];
            ssize_t got = recv(s, chunk, sizeof chunk, 0);
            if (got <= 0) {
                return false;
            }
            seen->append(chunk, (size_t)got);
        }
    }
    return true;
}

int OpenStream(void)
{
    int s = Connect();
    std::string request = Request("/events", true);
    send(s, request.data(), request.size(), MSG_NOSIGNAL);
    std::string seen;
    ReadUntil(s, "event: state", &seen);
    return s;
}

// Writes the next save as the game does, a new file renamed over the old.
void Save(void)
{
    std::string next = g_served.savegame + ".new";
    std::string copy = "cp " + (g_served.collected ? g_served.full : g_served.fewer) + " " + next;
    if (system(copy.c_str()) != 0) {
        return;
    }
    rename(next.c_str(), g_served.savegame.c_str());
    g_served.collected = !g_served.collected;
}

void MeasureChange(benchmark::State& state, int stream)
{
    for (auto _ : state) {
        // The next save must differ in its stamp: wait out a follower tick.
        usleep(300000);
        Clock::time_point saved = Clock::now();
        Save();
        std::string seen;
        if (!ReadUntil(stream, "event: change", &seen)) {
            state.SkipWithError("the change never came");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - saved).count());
    }
}

void ChangeToPage(benchmark::State& state)
{
    int stream = OpenStream();
    MeasureChange(state, stream);
    close(stream);
}
BENCHMARK(ChangeToPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

void FirstLoad(benchmark::State& state)
{
    const char* files[] = {"/", "/leaflet/leaflet.css", "/style.css", "/leaflet/leaflet.js",
                           "/map_view.js", "/page.js", "/map.jpg", "/packages.json"};
    double bytes = 0;
    for (auto _ : state) {
        int s = Connect();
        bytes = 0;
        for (const char* file : files) {
            std::string request = Request(file, true);
            send(s, request.data(), request.size(), MSG_NOSIGNAL);
            std::string seen;
            ReadUntil(s, "\r\n\r\n", &seen);
            size_t length = (size_t)atol(seen.c_str() + seen.find("Content-Length: ") + 16);
            size_t want = seen.find("\r\n\r\n") + 4 + length;
            while (seen.size() < want) {
                char chunk[65536];
                ssize_t got = recv(s, chunk, sizeof chunk, 0);
                if (got <= 0) {
                    break;
                }
                seen.append(chunk, (size_t)got);
            }
            bytes += (double)length;
        }
        close(s);
    }
    state.counters["bytes"] = bytes;
}
BENCHMARK(FirstLoad)->Unit(benchmark::kMillisecond);

double ServerCpuSeconds(void)
{
    std::string path = "/proc/" + std::to_string(g_served.pid) + "/stat";
    FILE* f = fopen(path.c_str(), "r");
    if (f == NULL) {
        return 0;
    }
    char text[1024];
    size_t got = fread(text, 1, sizeof text - 1, f);
    fclose(f);
    text[got] = '\0';
    // utime and stime are the 14th and 15th fields, after the name's ')'.
    const char* p = strrchr(text, ')');
    unsigned long utime = 0;
    unsigned long stime = 0;
    sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime);
    return (double)(utime + stime) / (double)sysconf(_SC_CLK_TCK);
}

void IdlePages(benchmark::State& state)
{
    std::vector<int> streams;
    for (int i = 0; i < 100; i++) {
        streams.push_back(OpenStream());
    }
    double share = 0;
    for (auto _ : state) {
        double before = ServerCpuSeconds();
        Clock::time_point start = Clock::now();
        sleep(5);
        double wall = std::chrono::duration<double>(Clock::now() - start).count();
        share = (ServerCpuSeconds() - before) / wall;
    }
    Save();
    int updated = 0;
    for (int s : streams) {
        std::string seen;
        updated += ReadUntil(s, "event: change", &seen);
        close(s);
    }
    state.counters["cpu_percent_of_a_core"] = 100.0 * share;
    state.counters["pages_updated"] = updated;
}
BENCHMARK(IdlePages)->Unit(benchmark::kSecond)->Iterations(1);

void ChangeBesideAStalledClient(benchmark::State& state)
{
    int stalled = Connect();
    int small = 4096;
    setsockopt(stalled, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    for (int i = 0; i < 5; i++) {
        std::string request = Request("/map.jpg", true);
        send(stalled, request.data(), request.size(), MSG_NOSIGNAL);
    }
    int stream = OpenStream();
    MeasureChange(state, stream);
    close(stream);
    close(stalled);
}
BENCHMARK(ChangeBesideAStalledClient)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

int main(int argc, char** argv)
{
    signal(SIGPIPE, SIG_IGN);
    if (!Start()) {
        fprintf(stderr, "bench_serve: the server did not start (run from the build directory)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    kill(g_served.pid, SIGINT);
    waitpid(g_served.pid, NULL, 0);
    return 0;
}
