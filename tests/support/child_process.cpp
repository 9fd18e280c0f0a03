/*
 * Forks a child to run a test body, then polls it every 10 ms with wait4 so the time limit holds
 * and the child's own resource usage is read; a child still running at the limit is killed and
 * reaped.
 */
#include "tests/support/child_process.h"

#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

ChildOutcome RunInChild(const std::function<int()>& body, int seconds)
{
    ChildOutcome outcome = {false, -1, 0, false, 0};
    // Flushed before the fork so that output the parent has buffered is not copied into the child
    // and written twice.
    fflush(NULL);
    pid_t pid = fork();
    if (pid == 0) {
        // _exit runs no atexit handlers in the child; only the low 8 bits of body's result reach
        // the parent as the status.
        _exit(body());
    }
    if (pid < 0) {
        return outcome;
    }
    struct timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    int status = 0;
    struct rusage usage = {};
    for (;;) {
        pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            break;
        }
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        // Only whole seconds are compared, so the kill can come up to a second early.
        if (now.tv_sec - start.tv_sec >= seconds) {
            outcome.timedOut = true;
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            break;
        }
        usleep(10000);
    }
    outcome.peakKilobytes = usage.ru_maxrss;
    if (!outcome.timedOut && WIFEXITED(status)) {
        outcome.exited = true;
        outcome.status = WEXITSTATUS(status);
    } else if (!outcome.timedOut && WIFSIGNALED(status)) {
        outcome.signal = WTERMSIG(status);
    }
    return outcome;
}
