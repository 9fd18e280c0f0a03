// The serve command's system services on Linux and other POSIX systems.
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

#include "tools/package_tool/serve_platform.h"

static const int kWorkerNiceness = 5;

// The worker yields to the server's loop: a flood of questions for routes
// must not take the processor from the follower and the pages. Linux gives
// each thread its own nice value.
static void RunBelowTheLoop(void (*run)(void*), void* argument)
{
    setpriority(PRIO_PROCESS, (id_t)syscall(SYS_gettid), kWorkerNiceness);
    run(argument);
}

int StartServeThread(void (*run)(void*), void* argument, ServeThread* thread)
{
    std::thread* started = new std::thread(RunBelowTheLoop, run, argument);
    thread->handle = started;
    return 1;
}

void JoinServeThread(ServeThread* thread)
{
    std::thread* started = (std::thread*)thread->handle;
    started->join();
    delete started;
    thread->handle = NULL;
}

int FillRandomBytes(unsigned char* bytes, size_t count)
{
    size_t filled = 0;
    while (filled < count) {
        ssize_t got = getrandom(bytes + filled, count - filled, 0);
        if (got <= 0) {
            return 0;
        }
        filled += (size_t)got;
    }
    return 1;
}

std::vector<std::string> LanAddresses(void)
{
    std::vector<std::string> addresses;
    struct ifaddrs* list = NULL;
    if (getifaddrs(&list) != 0) {
        return addresses;
    }
    for (struct ifaddrs* item = list; item != NULL; item = item->ifa_next) {
        if (item->ifa_addr == NULL || item->ifa_addr->sa_family != AF_INET ||
            (item->ifa_flags & IFF_UP) == 0 || (item->ifa_flags & IFF_LOOPBACK) != 0) {
            continue;
        }
        char text[INET_ADDRSTRLEN];
        const struct sockaddr_in* address = (const struct sockaddr_in*)item->ifa_addr;
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != NULL) {
            addresses.push_back(text);
        }
    }
    freeifaddrs(list);
    return addresses;
}

int StopSignals(int* signals)
{
    signals[0] = SIGINT;
    signals[1] = SIGTERM;
    signals[2] = SIGHUP;
    return 3;
}

void WatchConsoleClose(void (*)(void*), void*)
{
    // SIGINT, SIGTERM and SIGHUP reach the server's signal set.
}

void ConsoleStopDone(void)
{
}
