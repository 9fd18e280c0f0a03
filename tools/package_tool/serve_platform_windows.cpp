// The serve command's system services on Windows: threads, random numbers
// and the console's events of the Win32 API, the adapters' addresses of the
// IP helper. The C++ runtime of the cross build has no std::thread (its
// thread model is win32), so the thread is the system's own.
#define _CRT_RAND_S
#include <signal.h>
#include <stdlib.h>

#include <winsock2.h>
#include <ws2tcpip.h>
#include <iphlpapi.h>
#include <windows.h>

#include "tools/package_tool/serve_platform.h"

struct ThreadStart {
    void (*run)(void*);
    void* argument;
};

static DWORD WINAPI RunThread(LPVOID parameter)
{
    ThreadStart* start = (ThreadStart*)parameter;
    start->run(start->argument);
    delete start;
    return 0;
}

int StartServeThread(void (*run)(void*), void* argument, ServeThread* thread)
{
    ThreadStart* start = new ThreadStart{run, argument};
    HANDLE handle = CreateThread(NULL, 0, RunThread, start, 0, NULL);
    if (handle == NULL) {
        delete start;
        return 0;
    }
    // The worker yields to the server's loop: a flood of questions for
    // routes must not take the processor from the follower and the pages.
    SetThreadPriority(handle, THREAD_PRIORITY_BELOW_NORMAL);
    thread->handle = handle;
    return 1;
}

void JoinServeThread(ServeThread* thread)
{
    WaitForSingleObject((HANDLE)thread->handle, INFINITE);
    CloseHandle((HANDLE)thread->handle);
    thread->handle = NULL;
}

int FillRandomBytes(unsigned char* bytes, size_t count)
{
    for (size_t i = 0; i < count; i++) {
        unsigned int value = 0;
        if (rand_s(&value) != 0) {
            return 0;
        }
        bytes[i] = (unsigned char)value;
    }
    return 1;
}

std::vector<std::string> LanAddresses(void)
{
    std::vector<std::string> addresses;
    ULONG size = 16 * 1024;
    std::vector<unsigned char> buffer(size);
    ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
    IP_ADAPTER_ADDRESSES* adapters = (IP_ADAPTER_ADDRESSES*)buffer.data();
    ULONG result = GetAdaptersAddresses(AF_INET, flags, NULL, adapters, &size);
    if (result == ERROR_BUFFER_OVERFLOW) {
        buffer.resize(size);
        adapters = (IP_ADAPTER_ADDRESSES*)buffer.data();
        result = GetAdaptersAddresses(AF_INET, flags, NULL, adapters, &size);
    }
    if (result != NO_ERROR) {
        return addresses;
    }
    for (IP_ADAPTER_ADDRESSES* a = adapters; a != NULL; a = a->Next) {
        if (a->OperStatus != IfOperStatusUp || a->IfType == IF_TYPE_SOFTWARE_LOOPBACK) {
            continue;
        }
        for (IP_ADAPTER_UNICAST_ADDRESS* u = a->FirstUnicastAddress; u != NULL; u = u->Next) {
            const sockaddr_in* address = (const sockaddr_in*)u->Address.lpSockaddr;
            const unsigned char* b = (const unsigned char*)&address->sin_addr;
            if (b[0] == 127) {
                continue;
            }
            char text[32];
            snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
            addresses.push_back(text);
        }
    }
    return addresses;
}

// The console's close comes through WatchConsoleClose.
int StopSignals(int* signals)
{
    signals[0] = SIGINT;
    signals[1] = SIGTERM;
    return 2;
}

// The console's events come on a thread of the system's; the server is
// stopped from its own loop, and the system ends the process when the
// handler returns from a close.
struct ConsoleWatch {
    void (*stop)(void*);
    void* argument;
    HANDLE done;
};
static ConsoleWatch s_console = {NULL, NULL, NULL};

static BOOL WINAPI ConsoleEvent(DWORD event)
{
    if (s_console.stop == NULL) {
        return FALSE;
    }
    s_console.stop(s_console.argument);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT ||
        event == CTRL_SHUTDOWN_EVENT) {
        // The system allows a few seconds after a close.
        WaitForSingleObject(s_console.done, 4000);
    }
    return TRUE;
}

void WatchConsoleClose(void (*stop)(void*), void* argument)
{
    s_console.stop = stop;
    s_console.argument = argument;
    s_console.done = CreateEventA(NULL, TRUE, FALSE, NULL);
    SetConsoleCtrlHandler(ConsoleEvent, TRUE);
}

void ConsoleStopDone(void)
{
    if (s_console.done != NULL) {
        SetEvent(s_console.done);
    }
}
