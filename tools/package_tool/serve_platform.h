// What the serve command needs of the system beside its network loop: a
// thread for the worker, random bytes for the token, the machine's own
// network addresses, the console's close (Windows) and the QR code in the
// terminal. serve_platform_posix.cpp and serve_platform_windows.cpp; the
// QR code in serve_qr_qrencode.cpp or serve_qr_none.cpp.
#ifndef HM_TOOLS_PACKAGE_TOOL_SERVE_PLATFORM_H
#define HM_TOOLS_PACKAGE_TOOL_SERVE_PLATFORM_H

#include <stddef.h>
#include <stdio.h>

#include <string>
#include <vector>

// A running thread; its handle is the platform's.
struct ServeThread {
    void* handle;
};

// Starts run(argument) on a thread of its own, at a lower priority than the
// calling thread; 0 when none can be started.
int StartServeThread(void (*run)(void*), void* argument, ServeThread* thread);

// Waits for the thread to end and releases it.
void JoinServeThread(ServeThread* thread);

// Fills bytes from the system's source of secure random numbers; 0 when it
// cannot.
int FillRandomBytes(unsigned char* bytes, size_t count);

// The machine's IPv4 addresses other than loopback, as text ("192.168.1.5"),
// for the address a phone opens. Asks the system; sends nothing.
std::vector<std::string> LanAddresses(void);

// The signals that end the server: Ctrl+C and a polite kill on every
// system, a closed terminal where there are terminals. Writes them to
// signals[] and returns how many (at most 4).
int StopSignals(int* signals);

// Calls stop(argument) when the console is closed or the user logs off
// (Windows; Ctrl+C comes as a signal on both systems), then waits up to a
// few seconds for ConsoleStopDone so that the server ends cleanly before
// the system ends the process. Does nothing on other systems.
void WatchConsoleClose(void (*stop)(void*), void* argument);
void ConsoleStopDone(void);

// Draws `text` as a QR code on `out` with block characters; 0, with a line
// that says why, where the build has no QR encoder.
int PrintQrCode(FILE* out, const char* text);

#endif
