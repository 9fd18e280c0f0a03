// Runs part of a test in a child process of its own: to see whether it
// ends with a signal, to bound its wall time when a hang is the fault under
// test, and to measure its peak memory apart from the test program's.
#ifndef HM_TESTS_SUPPORT_CHILD_PROCESS_H
#define HM_TESTS_SUPPORT_CHILD_PROCESS_H

#include <functional>

struct ChildOutcome {
    bool exited;        // ended by returning or exit(); status is valid
    int status;
    int signal;         // the signal that ended it, or 0
    bool timedOut;      // still running after the time allowed; killed
    long peakKilobytes; // its peak resident size
};

// Runs `body` in a forked child, whose exit status is body's result, and
// waits at most `seconds` for it.
ChildOutcome RunInChild(const std::function<int()>& body, int seconds);

#endif
