// The real serve command under attack, over the loopback only: names that
// climb out of its paths, requests without the token or with a foreign
// Host, a 10 MB header, 1,000 connections, 200 clients sending a byte a
// second, a flood of route questions. Through all of it a normal request
// is answered, the server keeps within its limits, and no file but the
// followed savegame is open in it. Deadlines are generous; the times seen
// are printed, not judged.
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "serve/serve_limits.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tool_runner.h"

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The serve command in a child process, its output on a pipe.
struct Server {
    pid_t pid = -1;
    int port = 0;
    std::string token;
    std::string output;
    int out = -1;  // its standard output, kept open until it has ended
};

// Forks and execs the serve command with --port 0, so the system picks the port. The parent then
// reads the child's output until the banner mentions Ctrl+C, the pipe ends, or 20 s pass, and
// takes the port and token from that banner. If pipe fails, pid stays -1 and port stays 0, and
// every test stops at its port check.
Server StartServer(const std::string& savegame, bool lan)
{
    Server server;
    int out[2];
    if (pipe(out) != 0) {
        return server;
    }
    server.pid = fork();
    if (server.pid == 0) {
        // The server starts with nothing open but these three, so that any
        // file among its descriptors later is one it opened itself.
        dup2(out[1], 1);
        dup2(out[1], 2);
        // Standard input becomes /dev/null rather than the test's own, which is why
        // OpenDescriptors passes over /dev/null.
        int devnull = open("/dev/null", O_RDONLY);
        dup2(devnull, 0);
        // Closes every descriptor from 3 to 4095 that the child inherited, the pipe's read end
        // included.
        for (int fd = 3; fd < 4096; fd++) {
            close(fd);
        }
        if (lan) {
            execl(HM_PACKAGE_TOOL, HM_PACKAGE_TOOL, "serve", "--port", "0", "--lan",
                  savegame.c_str(), (char*)NULL);
        } else {
            execl(HM_PACKAGE_TOOL, HM_PACKAGE_TOOL, "serve", "--port", "0", savegame.c_str(),
                  (char*)NULL);
        }
        // Reached only when execl fails; status 127 ends the child without running the test's code
        // in it.
        _exit(127);
    }
    // With the parent's write end closed, the only writer left is the child, so read returns 0
    // once the server has ended.
    close(out[1]);
    Clock::time_point start = Clock::now();
    while (MillisecondsSince(start) < 20000 && server.output.find("Ctrl+C") == std::string::npos) {
        pollfd p = {out[0], POLLIN, 0};
        if (poll(&p, 1, 200) > 0) {
            char chunk[4096];
            ssize_t got = read(out[0], chunk, sizeof chunk);
            if (got <= 0) {
                break;
            }
            server.output.append(chunk, (size_t)got);
        }
    }
    // Closing this now would leave the server writing to a pipe with no reader, so it stays open
    // until StopServer.
    server.out = out[0];
    size_t at = server.output.find("http://127.0.0.1:");
    if (at != std::string::npos) {
        server.port = atoi(server.output.c_str() + at + 17);
    }
    size_t token = server.output.find("?token=");
    if (token != std::string::npos) {
        // 7 is the length of "?token=". The next 24 characters are taken, fewer if the output ends
        // sooner, which the LAN test checks.
        server.token = server.output.substr(token + 7, 24);
    }
    return server;
}

// Ctrl+C; the exit status, or -1 when it had to be killed.
int StopServer(Server* server)
{
    // SIGINT is what Ctrl+C delivers, so this is the server's ordinary way out.
    kill(server->pid, SIGINT);
    int result = -1;
    // Up to 400 checks 25 ms apart give the server about 10 s to exit by itself.
    for (int i = 0; i < 400 && result == -1; i++) {
        int status = 0;
        if (waitpid(server->pid, &status, WNOHANG) == server->pid) {
            // -2 marks an end by signal and -1 an end by kill, so neither can pass a test that
            // expects 0.
            result = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            break;
        }
        usleep(25000);
    }
    if (result == -1) {
        kill(server->pid, SIGKILL);
        // Reaps the killed child so that no zombie is left behind.
        waitpid(server->pid, NULL, 0);
    }
    close(server->out);
    return result;
}

int Connect(int port)
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) {
        return -1;
    }
    sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_port = htons((uint16_t)port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, (sockaddr*)&address, sizeof address) != 0) {
        close(s);
        return -1;
    }
    return s;
}

void SendAll(int s, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a connection the server has closed into an error, instead
        // of a SIGPIPE that would end the test process.
        ssize_t n = send(s, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;  // the server may close before it has all of it
        }
        sent += (size_t)n;
    }
}

// Reads an answer until the server closes or its Content-Length is in.
std::string ReadAnswer(int s, int deadlineMs)
{
    std::string answer;
    Clock::time_point start = Clock::now();
    while (MillisecondsSince(start) < deadlineMs) {
        pollfd p = {s, POLLIN, 0};
        // Each wait lasts at most 100 ms, so the deadline is checked at least that often even when
        // nothing arrives.
        if (poll(&p, 1, 100) <= 0) {
            continue;
        }
        char chunk[65536];
        ssize_t got = recv(s, chunk, sizeof chunk, 0);
        if (got <= 0) {
            break;
        }
        answer.append(chunk, (size_t)got);
        size_t head = answer.find("\r\n\r\n");
        size_t length = answer.find("Content-Length: ");
        // The answer is complete once the head has ended, a Content-Length comes before that end,
        // and the body holds that many bytes. For example, a head ending at 100 with length 50
        // needs 154 bytes. An answer without Content-Length is read until close or deadline; 16 is
        // the length of "Content-Length: ".
        if (head != std::string::npos && length != std::string::npos && length < head &&
            answer.size() >= head + 4 + (size_t)atol(answer.c_str() + length + 16)) {
            break;
        }
    }
    return answer;
}

int StatusOf(const std::string& answer)
{
    // rfind at position 0 is a prefix test. "HTTP/1.1 404 Not Found" gives 404, and an empty
    // answer or any other start gives 0.
    return answer.rfind("HTTP/1.1 ", 0) == 0 ? atoi(answer.c_str() + 9) : 0;
}

std::string Get(const Server& server, const std::string& target, const std::string& extra = "")
{
    // The Host header names the server's own address and port. Connection: close makes the server
    // end the connection after answering. Any extra headers must each end in CRLF.
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port) +
           "\r\n" + extra + "Connection: close\r\n\r\n";
}

// One request on a connection of its own: the answer's status, 0 for none.
int Ask(const Server& server, const std::string& request, std::string* answer = NULL)
{
    // A refused connection reports 0, the same as an answer that never came.
    int s = Connect(server.port);
    if (s < 0) {
        return 0;
    }
    SendAll(s, request);
    std::string got = ReadAnswer(s, 10000);
    close(s);
    if (answer != NULL) {
        *answer = got;
    }
    return StatusOf(got);
}

// A normal request while an attack goes on: answered, and how fast.
void ExpectNormalRequestAnswered(const Server& server, const char* during)
{
    Clock::time_point start = Clock::now();
    // Elapsed time includes connecting, so a server slow to accept shows up in the printed figure.
    EXPECT_EQ(Ask(server, Get(server, "/packages.json")), 200) << during;
    printf("measured: a normal request during %s answered in %.1f ms\n", during,
           MillisecondsSince(start));
}

// The server's open descriptors: how many, and any regular file among them
// other than the followed savegame.
int OpenDescriptors(pid_t pid, const std::string& savegame, std::vector<std::string>* files)
{
    // Reads the Linux /proc listing of the process's descriptors. Returns -1 when the process or
    // /proc is not there.
    std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = opendir(folder.c_str());
    int count = 0;
    if (dir == NULL) {
        return -1;
    }
    while (dirent* entry = readdir(dir)) {
        // Skips the "." and ".." entries so that only descriptors are counted.
        if (entry->d_name[0] == '.') {
            continue;
        }
        count++;
        char target[4096];
        // readlink does not add a terminating NUL, so one byte is kept free for it.
        ssize_t n = readlink((folder + "/" + entry->d_name).c_str(), target, sizeof target - 1);
        if (n > 0) {
            target[n] = '\0';
            // Sockets and pipes read as "socket:[…]" or "pipe:[…]", so only absolute paths are
            // taken for files. /dev/null is the child's stdin, and the savegame is the one file it
            // may hold.
            if (target[0] == '/' && strcmp(target, "/dev/null") != 0 && savegame != target) {
                files->push_back(target);
            }
        }
    }
    closedir(dir);
    return count;
}

TEST(ServeCommandTest, UsageAndStartFailuresAreReported)
{
    // Usage mistakes must exit with 2 and failures after parsing with 1. Each case is matched by a
    // piece of its stderr message.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* message;
    } cases[] = {
        {{"serve"}, 2, "hm-package-tool: serve: no savegame given"},
        {{"serve", "--port", "65536", "a.b"}, 2, "port '65536' is not a whole number"},
        {{"serve", "--port", "-1", "a.b"}, 2, "port '-1' is not a whole number"},
        {{"serve", "--lan=1", "a.b"}, 2, "--lan takes no value"},
        {{"serve", "a.b", "b.b"}, 2, "more than one savegame given"},
        {{"serve", "--port", "0", "no-such-savegame.b"}, 1,
         "hm-package-tool: no-such-savegame.b: Error ! : Error opening file !"},
        {{"serve", "--map", "no-such-map.bmp", HM_SAMPLES_DIR "/demo.b"}, 1, "no-such-map.bmp"},
    };
    for (const auto& c : cases) {
        ToolResult result = RunProgram(HM_PACKAGE_TOOL, c.args);
        EXPECT_EQ(result.status, c.status) << c.args.back();
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // Errors go to stderr only; stdout stays empty in every case.
        EXPECT_EQ(result.out, "") << c.args.back();
    }
    ToolResult help = RunProgram(HM_PACKAGE_TOOL, {"serve", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("/overlay"), std::string::npos);
}

class ServeAttackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The attacks hold more connections than a shell's usual limit.
        rlimit limit;
        // Raises the soft descriptor limit to the hard one. The test holds over 1,000 sockets, and
        // the forked server inherits the raised limit.
        getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        savegame_ = dir_.path() + "/slot.b";
        // A copy in the temporary folder lets the fourth test replace the followed savegame
        // without touching the sample.
        std::string copy = "cp " HM_SAMPLES_DIR "/demo.b '" + savegame_ + "'";
        ASSERT_EQ(system(copy.c_str()), 0);
        // The forked server inherits this environment, so its XDG data folder is the temporary
        // one.
        setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
    }

    void ExpectNoOtherFileOpen(const Server& server)
    {
        std::vector<std::string> files;
        int open = OpenDescriptors(server.pid, savegame_, &files);
        // The descriptor count must stay within kMaxConnections plus 20 for stdio, the listening
        // socket and the savegame.
        EXPECT_LE(open, kMaxConnections + 20);
        for (const std::string& f : files) {
            ADD_FAILURE() << "the server holds a file open: " << f;
        }
    }

    TempDir dir_;
    std::string savegame_;
};

TEST_F(ServeAttackTest, NoNameReachesAFileAndOnlyItsOwnHostIsAnswered)
{
    Server server = StartServer(savegame_, false);
    ASSERT_GT(server.port, 0) << server.output;
    const struct {
        const char* target;
        const char* extra;
        int status;
    } cases[] = {
        {"/", "", 200},
        {"/leaflet/leaflet.js", "", 200},
        {"/../../../../etc/passwd", "", 404},
        {"/%2e%2e/%2e%2e/etc/passwd", "", 404},
        {"/..%2f..%2fetc%2fpasswd", "", 404},
        {"/%2E%2E%5C%2E%2E%5Cwindows", "", 404},
        {"//etc/passwd", "", 404},
        {"/leaflet/../../samples/demo.b", "", 404},
        {"/HMmap.bmp", "", 404},
        {"/web/index.html", "", 404},
        {"/index.html", "", 404},
        {"/slot.b", "", 404},
        {"/\\..\\..\\etc\\passwd", "", 404},
        {"/map.jpg%00.txt", "", 404},
    };
    // Covers every traversal spelling in the table: plain, percent-encoded in either case,
    // backslashes, a doubled slash, and an encoded NUL. Files beside the server, such as the map,
    // web files and the savegame, must not be reachable by name either.
    for (const auto& c : cases) {
        EXPECT_EQ(Ask(server, Get(server, c.target, c.extra)), c.status) << c.target;
    }
    std::string port = std::to_string(server.port);
    // Without Connection: close the server may keep the connection open, so the read ends through
    // Content-Length.
    EXPECT_EQ(Ask(server, "GET /etc/passwd HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n"), 404);
    // A request whose target is a full URL rather than a path is answered with 400.
    EXPECT_EQ(Ask(server, "GET http://127.0.0.1:" + port + "/ HTTP/1.1\r\nHost: 127.0.0.1:" +
                              port + "\r\n\r\n"),
              400);
    // A Host naming another site gets 421, even with the right port.
    EXPECT_EQ(Ask(server, "GET / HTTP/1.1\r\nHost: evil.example:" + port + "\r\n\r\n"), 421);
    // localhost is accepted as a Host as well as 127.0.0.1.
    EXPECT_EQ(Ask(server, "GET / HTTP/1.1\r\nHost: localhost:" + port + "\r\nConnection: close\r\n\r\n"), 200);
    // A body of even 4 bytes is refused with 413.
    EXPECT_EQ(Ask(server, "POST /packages.json HTTP/1.1\r\nHost: 127.0.0.1:" + port +
                              "\r\nContent-Length: 4\r\n\r\nabcd"),
              413);
    EXPECT_EQ(Ask(server, "PUT / HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n"), 405);
    ExpectNoOtherFileOpen(server);
    EXPECT_EQ(StopServer(&server), 0);
}

TEST_F(ServeAttackTest, UnderLanEveryRequestNeedsTheToken)
{
    Server server = StartServer(savegame_, true);
    ASSERT_GT(server.port, 0) << server.output;
    ASSERT_EQ(server.token.size(), 24u) << server.output;
    // The QR code is checked only when the banner offers one; U+2588 is the full block it is drawn
    // with.
    if (server.output.find("Scan with a phone") != std::string::npos) {
        EXPECT_NE(server.output.find("\u2588"), std::string::npos) << "a QR code is drawn";
    }
    std::string answer;
    EXPECT_EQ(Ask(server, Get(server, "/")), 403);
    EXPECT_EQ(Ask(server, Get(server, "/packages.json")), 403);
    EXPECT_EQ(Ask(server, Get(server, "/../etc/passwd")), 403);
    // A token one character short and one with an extra character are both refused, so only an
    // exact match passes.
    EXPECT_EQ(Ask(server, Get(server, "/?token=" + server.token.substr(0, 23))), 403);
    EXPECT_EQ(Ask(server, Get(server, "/?token=" + server.token + "0")), 403);
    EXPECT_EQ(Ask(server, Get(server, "/events", "Cookie: hm_token=nothing\r\n")), 403);
    EXPECT_EQ(Ask(server, Get(server, "/?token=" + server.token), &answer), 200);
    // The first request with the token sets it as an HttpOnly cookie; after that the cookie alone
    // is enough.
    EXPECT_NE(answer.find("Set-Cookie: hm_token=" + server.token + "; Path=/; HttpOnly"),
              std::string::npos);
    EXPECT_EQ(Ask(server, Get(server, "/packages.json", "Cookie: hm_token=" + server.token + "\r\n")),
              200);
    EXPECT_EQ(StopServer(&server), 0);
}

TEST_F(ServeAttackTest, HugeHeadsManyConnectionsAndSlowClientsLeaveItAnswering)
{
    Server server = StartServer(savegame_, false);
    ASSERT_GT(server.port, 0) << server.output;

    // A 10 MB header: refused as soon as it passes the limit.
    int big = Connect(server.port);
    ASSERT_GE(big, 0);
    // The header never ends with a blank line, and 10 << 20 is 10,485,760 bytes. SendAll stops
    // quietly once the server has closed.
    SendAll(big, "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server.port) +
                     "\r\nX-Big: " + std::string(10 << 20, 'a'));
    EXPECT_EQ(StatusOf(ReadAnswer(big, 10000)), 431);
    close(big);
    ExpectNormalRequestAnswered(server, "a 10 MB header");

    // 1,000 connections that say nothing.
    std::vector<int> idle;
    for (int i = 0; i < 1000; i++) {
        int s = Connect(server.port);
        if (s >= 0) {
            idle.push_back(s);
        }
    }
    // connect must succeed for all 1,000, even though none of them ever sends anything.
    EXPECT_EQ(idle.size(), 1000u);
    ExpectNormalRequestAnswered(server, "1,000 open connections");
    ExpectNoOtherFileOpen(server);
    for (int s : idle) {
        close(s);
    }

    // 200 clients that send a byte a second.
    std::string head = Get(server, "/");
    std::vector<int> slow;
    for (int i = 0; i < 200; i++) {
        int s = Connect(server.port);
        if (s >= 0) {
            slow.push_back(s);
        }
    }
    Clock::time_point start = Clock::now();
    int refused = 0;
    // The first 8 bytes, "GET / HT", go out one per second to all 200 clients, so no request is
    // ever complete. The inner wait holds each round until byte + 1 seconds since the start, about
    // 8 s in all.
    for (size_t byte = 0; byte < 8 && byte < head.size(); byte++) {
        for (int s : slow) {
            send(s, head.data() + byte, 1, MSG_NOSIGNAL);
        }
        ExpectNormalRequestAnswered(server, "200 slow clients");
        while (MillisecondsSince(start) < 1000.0 * (double)(byte + 1)) {
            usleep(20000);
        }
    }
    for (int s : slow) {
        // After that, each slow client must get 408 within 2 s.
        refused += StatusOf(ReadAnswer(s, 2000)) == 408;
        close(s);
    }
    EXPECT_EQ(refused, 200) << "every slow client is sent away with 408";
    ExpectNoOtherFileOpen(server);
    EXPECT_EQ(StopServer(&server), 0);
}

TEST_F(ServeAttackTest, LiveStreamsAndQuestionsAreBoundedAndTheFollowerGoesOn)
{
    Server server = StartServer(savegame_, false);
    ASSERT_GT(server.port, 0) << server.output;
    std::vector<int> streams;
    for (int i = 0; i < kMaxStreams; i++) {
        int s = Connect(server.port);
        ASSERT_GE(s, 0);
        SendAll(s, Get(server, "/events"));
        streams.push_back(s);
    }
    // Every stream has its first message before the one too many asks.
    for (int s : streams) {
        pollfd p = {s, POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 10000), 1);
    }
    // One stream beyond kMaxStreams is turned away with 503.
    EXPECT_EQ(Ask(server, Get(server, "/events")), 503);
    ExpectNormalRequestAnswered(server, "a full house of live pages");

    // A flood of route questions at once: each is answered or turned away.
    std::vector<int> questions;
    for (int i = 0; i < 60; i++) {
        int s = Connect(server.port);
        ASSERT_GE(s, 0);
        // Sends 60 near queries with x from 0 to 590 in steps of 10 and y at -100, all before any
        // answer is read.
        SendAll(s, Get(server, "/near?x=" + std::to_string(i * 10) + "&y=-100"));
        questions.push_back(s);
    }
    // Meanwhile the game saves: the live pages hear of it while the
    // questions are still being answered.
    std::string next = savegame_ + ".new";
    std::string collect = std::string(HM_TEST_COLLECT) + " '" + savegame_ + "' '" + next + "' 1";
    // HM_TEST_COLLECT writes the changed savegame to a side file. rename then replaces the
    // followed file in one step, so the server never sees a half-written one.
    ASSERT_EQ(system(collect.c_str()), 0);
    Clock::time_point saved = Clock::now();
    ASSERT_EQ(rename(next.c_str(), savegame_.c_str()), 0);
    std::string heard;
    // Reads only the first stream, for up to 20 s, until it carries "event: change".
    while (MillisecondsSince(saved) < 20000 && heard.find("event: change") == std::string::npos) {
        pollfd p = {streams[0], POLLIN, 0};
        if (poll(&p, 1, 100) == 1) {
            char chunk[65536];
            ssize_t got = recv(streams[0], chunk, sizeof chunk, 0);
            if (got <= 0) {
                break;
            }
            heard.append(chunk, (size_t)got);
        }
    }
    EXPECT_NE(heard.find("event: change"), std::string::npos);
    printf("measured: the live page heard of the save %.0f ms after it\n",
           MillisecondsSince(saved));
    int answered = 0;
    int busy = 0;
    for (int s : questions) {
        int status = StatusOf(ReadAnswer(s, 20000));
        answered += status == 200;
        busy += status == 503;
        close(s);
    }
    // Each of the 60 questions must get either 200 or 503; none may go unanswered or get anything
    // else.
    EXPECT_EQ(answered + busy, 60);
    // At least kMaxWaitingQueries of them must be answered rather than turned away.
    EXPECT_GE(answered, kMaxWaitingQueries);
    printf("measured: of 60 route questions at once, %d answered, %d turned away\n", answered,
           busy);
    for (int s : streams) {
        close(s);
    }
    EXPECT_EQ(StopServer(&server), 0);
}

}  // namespace
