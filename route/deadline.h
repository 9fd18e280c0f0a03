// The time limit of one search, on the monotonic clock.
#ifndef HM_ROUTE_DEADLINE_H
#define HM_ROUTE_DEADLINE_H

struct Deadline {
    double endSeconds;
};

Deadline DeadlineAfter(double seconds);
int DeadlinePassed(const Deadline* deadline);

#endif
