// The layer's window timers: WM_TIMER comes out of PeekMessageA once a timer
// is due, the most overdue first, after other messages, and not after
// KillTimer or the window's end.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "platform/win32.h"
#include "tests/support/display.h"
#include "tests/support/plain_window.h"

namespace {

void CALLBACK SomeTimerProc(HWND, UINT, UINT_PTR, DWORD) {}

class TimersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DisplayIsUp());
        hWnd_ = CreatePlainWindow("Timer Test");
        ASSERT_NE(hWnd_, nullptr);
        Drain();
    }

    void TearDown() override
    {
        if (IsWindow(hWnd_)) {
            DestroyWindow(hWnd_);
        }
        Drain();
    }

    // Takes every message that is waiting now; the timer ids among them.
    std::vector<WPARAM> Drain()
    {
        std::vector<WPARAM> timers;
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_TIMER) {
                EXPECT_EQ(msg.hwnd, hWnd_);
                timers.push_back(msg.wParam);
            } else if (msg.message != WM_QUIT) {
                DispatchMessageA(&msg);
            }
        }
        return timers;
    }

    HWND hWnd_ = NULL;
};

// A timer may not fire before it is due: that is told from the time
// measured after it did, since on a loaded machine a test may sleep, or
// drain the queue, for longer than asked.
TEST_F(TimersTest, ATimerFiresOnlyOnceItIsDueAndAgainEachPeriod)
{
    DWORD set = GetTickCount();
    ASSERT_EQ(SetTimer(hWnd_, 7, 200, NULL), 7u);
    std::vector<WPARAM> early = Drain();
    if (!early.empty()) {
        EXPECT_GE(GetTickCount() - set, 200u) << "it fired before it was due";
    }
    SDL_Delay(1000);
    // Five periods have passed: a late timer fires once, not once per
    // period missed (one more may fall due while the queue is drained).
    std::vector<WPARAM> late = Drain();
    EXPECT_GE(late.size(), 1u);
    EXPECT_LE(late.size(), 2u);
    EXPECT_EQ(std::count(late.begin(), late.end(), (WPARAM)7), (long)late.size());
    SDL_Delay(250);
    std::vector<WPARAM> next = Drain();
    ASSERT_FALSE(next.empty()) << "it fires again each period";
    EXPECT_EQ(next[0], 7u);
}

TEST_F(TimersTest, DueTimersComeMostOverdueFirst)
{
    SetTimer(hWnd_, 1, 300, NULL);
    SetTimer(hWnd_, 2, 100, NULL);
    SetTimer(hWnd_, 3, 60000, NULL);
    SDL_Delay(400);
    std::vector<WPARAM> due = Drain();
    ASSERT_GE(due.size(), 2u);
    EXPECT_EQ(std::vector<WPARAM>(due.begin(), due.begin() + 2), (std::vector<WPARAM>{2, 1}));
    EXPECT_EQ(std::count(due.begin(), due.end(), (WPARAM)3), 0) << "a timer not yet due fired";
}

TEST_F(TimersTest, PostedMessagesComeBeforeADueTimer)
{
    SetTimer(hWnd_, 4, 10, NULL);
    SDL_Delay(30);
    PostMessageA(hWnd_, WM_NULL, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_NULL);
    ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
    while (msg.message == WM_PAINT) {
        DispatchMessageA(&msg);
        ASSERT_TRUE(PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE));
    }
    EXPECT_EQ(msg.message, (UINT)WM_TIMER);
}

TEST_F(TimersTest, KillTimerAndTheWindowsEndStopATimer)
{
    SetTimer(hWnd_, 5, 10, NULL);
    SetTimer(hWnd_, 6, 10, NULL);
    EXPECT_TRUE(KillTimer(hWnd_, 5));
    EXPECT_FALSE(KillTimer(hWnd_, 5));
    SDL_Delay(30);
    std::vector<WPARAM> due = Drain();
    EXPECT_FALSE(due.empty());
    EXPECT_EQ(std::count(due.begin(), due.end(), (WPARAM)6), (long)due.size())
        << "a killed timer fired";
    DestroyWindow(hWnd_);
    SDL_Delay(30);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(TimersTest, SettingATimerAgainStartsItsPeriodAnew)
{
    SetTimer(hWnd_, 8, 400, NULL);
    SDL_Delay(250);
    DWORD again = GetTickCount();
    SetTimer(hWnd_, 8, 400, NULL);
    SDL_Delay(250);
    // Due by the first setting, not yet by the second: it may fire only
    // once 400 ms have passed since the second.
    std::vector<WPARAM> drained = Drain();
    if (!drained.empty()) {
        EXPECT_GE(GetTickCount() - again, 400u) << "it fired at its first setting's time";
    }
    for (int i = 0; i < 100 && drained.empty(); i++) {
        SDL_Delay(50);
        drained = Drain();
    }
    EXPECT_EQ(drained, std::vector<WPARAM>{8});
}

TEST_F(TimersTest, OnlyWindowTimersWithoutCallbackAreOffered)
{
    EXPECT_EQ(SetTimer(NULL, 1, 10, NULL), 0u);
    EXPECT_EQ(SetTimer(hWnd_, 1, 10, SomeTimerProc), 0u);
}

}  // namespace
