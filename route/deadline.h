// When a search must stop early: its time limit, in processor time of the
// thread that plans, or the caller's cancel flag. Both are looked at in one place, a few times a
// millisecond, so that the flag costs no more than the clock.
#ifndef HM_ROUTE_DEADLINE_H
#define HM_ROUTE_DEADLINE_H

#include <atomic>

struct Deadline {
    double endSeconds;
    const std::atomic<int>* cancel;  // may be NULL
};

Deadline DeadlineAfter(double seconds, const std::atomic<int>* cancel);

// Whether the search must stop: the flag is raised or the time is up.
int DeadlinePassed(const Deadline* deadline);

// Whether it was the flag.
int DeadlineCancelled(const Deadline* deadline);

#endif
