// The layer's window timers: WM_TIMER comes out of PeekMessageA once a timer
// is due, the most overdue first, after other messages, and not after
// KillTimer or the window's end.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "platform/win32.h"
#include "tests/support/plain_window.h"

namespace {

void CALLBACK SomeTimerProc(HWND, UINT, UINT_PTR, DWORD) {}

class TimersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (getenv("DISPLAY") == NULL) {
            GTEST_SKIP() << "needs a display";
        }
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

TEST_F(TimersTest, ATimerFiresOnlyOnceItIsDueAndAgainEachPeriod)
{
    ASSERT_EQ(SetTimer(hWnd_, 7, 80, NULL), 7u);
    EXPECT_TRUE(Drain().empty());
    SDL_Delay(100);
    EXPECT_EQ(Drain(), std::vector<WPARAM>{7});
    EXPECT_TRUE(Drain().empty()) << "a late timer fires once, not once per period missed";
    SDL_Delay(100);
    EXPECT_EQ(Drain(), std::vector<WPARAM>{7});
}

TEST_F(TimersTest, DueTimersComeMostOverdueFirst)
{
    SetTimer(hWnd_, 1, 60, NULL);
    SetTimer(hWnd_, 2, 20, NULL);
    SetTimer(hWnd_, 3, 500, NULL);
    SDL_Delay(80);
    EXPECT_EQ(Drain(), (std::vector<WPARAM>{2, 1}));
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
    EXPECT_EQ(Drain(), std::vector<WPARAM>{6});
    DestroyWindow(hWnd_);
    SDL_Delay(30);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(TimersTest, SettingATimerAgainStartsItsPeriodAnew)
{
    // Generous periods: a loaded machine may sleep longer than asked.
    SetTimer(hWnd_, 8, 400, NULL);
    SDL_Delay(250);
    SetTimer(hWnd_, 8, 400, NULL);
    SDL_Delay(250);
    EXPECT_TRUE(Drain().empty());
    SDL_Delay(250);
    EXPECT_EQ(Drain(), std::vector<WPARAM>{8});
}

TEST_F(TimersTest, OnlyWindowTimersWithoutCallbackAreOffered)
{
    EXPECT_EQ(SetTimer(NULL, 1, 10, NULL), 0u);
    EXPECT_EQ(SetTimer(hWnd_, 1, 10, SomeTimerProc), 0u);
}

}  // namespace
