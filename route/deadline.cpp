#include "route/deadline.h"

#include <chrono>

static double NowSeconds(void)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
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
