// The layer's threads, and posting to the queue from them: work done off the
// window's thread posts its end, and every post arrives once.
#include <SDL.h>

#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "platform/win32.h"

namespace {

const UINT kDone = WM_APP + 7;
const int kPostsPerThread = 200;

struct Worker {
    int id;
    std::atomic<int>* started;
};

DWORD WINAPI PostMany(LPVOID argument)
{
    Worker* worker = (Worker*)argument;
    worker->started->fetch_add(1);
    for (int i = 0; i < kPostsPerThread; i++) {
        // The queue holds 1024: wait for room as a real poster would not,
        // so that every post is counted.
        while (!PostMessageA(NULL, kDone, (WPARAM)worker->id, (LPARAM)i)) {
            SDL_Delay(1);
        }
    }
    return 0;
}

DWORD WINAPI Sleepy(LPVOID argument)
{
    SDL_Delay(*(Uint32*)argument);
    return 0;
}

TEST(ThreadsTest, PostsFromManyThreadsAllArriveOnce)
{
    const int kThreads = 4;
    std::atomic<int> started(0);
    Worker workers[kThreads];
    HANDLE threads[kThreads];
    for (int t = 0; t < kThreads; t++) {
        workers[t] = Worker{t, &started};
        threads[t] = CreateThread(NULL, 0, PostMany, &workers[t], 0, NULL);
        ASSERT_NE(threads[t], nullptr);
    }
    std::set<std::pair<int, int>> seen;
    Uint32 start = SDL_GetTicks();
    while ((int)seen.size() < kThreads * kPostsPerThread && SDL_GetTicks() - start < 20000) {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            ASSERT_EQ(msg.message, kDone);
            EXPECT_TRUE(seen.insert({(int)msg.wParam, (int)msg.lParam}).second)
                << "a post arrived twice";
        }
    }
    EXPECT_EQ((int)seen.size(), kThreads * kPostsPerThread);
    for (int t = 0; t < kThreads; t++) {
        EXPECT_EQ(WaitForSingleObject(threads[t], INFINITE), WAIT_OBJECT_0);
        EXPECT_TRUE(CloseHandle(threads[t]));
    }
}

TEST(ThreadsTest, AWaitEndsWithTheThreadOrTimesOut)
{
    Uint32 sleep = 300;
    HANDLE thread = CreateThread(NULL, 0, Sleepy, &sleep, 0, NULL);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(CloseHandle(thread));

    // Closed while it runs, a thread runs on to its end on its own.
    static Uint32 longer = 100;
    thread = CreateThread(NULL, 0, Sleepy, &longer, 0, NULL);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    SDL_Delay(200);
}

TEST(ThreadsTest, WhatWin32DoesNotOfferHereIsRefused)
{
    Uint32 sleep = 0;
    DWORD id = 0;
    EXPECT_EQ(CreateThread(NULL, 0, NULL, &sleep, 0, NULL), nullptr);
    EXPECT_EQ(CreateThread(NULL, 0, Sleepy, &sleep, 0, &id), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
}

}  // namespace
