#include "route/deadline.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

// The processor time of the calling thread, not the time on the wall: a
// machine busy with other work gives the search as much time as an idle
// one, so the budget, not the load, decides where it ends.
static double NowSeconds(void)
{
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    // Cannot fail for the calling thread's own pseudo-handle.
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    ULARGE_INTEGER k, u;
    k.LowPart = kernel.dwLowDateTime;
    k.HighPart = kernel.dwHighDateTime;
    u.LowPart = user.dwLowDateTime;
    u.HighPart = user.dwHighDateTime;
    return 1e-7 * (double)(k.QuadPart + u.QuadPart);  // in units of 100 ns
#else
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return (double)now.tv_sec + 1e-9 * (double)now.tv_nsec;
#endif
}

Deadline DeadlineAfter(double seconds, const std::atomic<int>* cancel)
{
    Deadline deadline = {NowSeconds() + seconds, cancel};
    return deadline;
}

int DeadlineCancelled(const Deadline* deadline)
{
    return deadline->cancel != NULL && deadline->cancel->load(std::memory_order_relaxed) != 0;
}

int DeadlinePassed(const Deadline* deadline)
{
    return DeadlineCancelled(deadline) || NowSeconds() >= deadline->endSeconds;
}
