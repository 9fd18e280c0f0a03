#include "route/deadline.h"

#include <chrono>

static double NowSeconds(void)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Deadline DeadlineAfter(double seconds)
{
    Deadline deadline = {NowSeconds() + seconds};
    return deadline;
}

int DeadlinePassed(const Deadline* deadline)
{
    return NowSeconds() >= deadline->endSeconds;
}
