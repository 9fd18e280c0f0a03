// The main loop of WinMain on a real window, with the pass functions
// replaced by counting ones: how the loop ends and when passes run.
#include <gtest/gtest.h>

#include "tests/support/display.h"
#include <stdlib.h>

#include <functional>
#include <string>

#include "app/input_step.h"
#include "state/viewer_state.h"
#include "app/win_main.h"
#include "render/render.h"
#include "platform/sdl/window_internal.h"

namespace {

int g_inputSteps;
int g_frames;  // passes' frames and paints alike
int g_framesAtLastStep;
std::function<void(int)> g_onInputStep;  // called with the pass number

void PushWindowEvent(Uint8 kind)
{
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    e.window.windowID = SDL_GetWindowID(SdlWindowOf(g_state.hWnd));
    SDL_PushEvent(&e);
}

class MainLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DisplayIsUp());
        g_inputSteps = 0;
        g_frames = 0;
        g_onInputStep = nullptr;
    }
};

TEST_F(MainLoopTest, ClosingTheWindowEndsTheLoopWithoutAFurtherPass)
{
    g_onInputStep = [](int pass) {
        if (pass == 3) PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    };
    EXPECT_EQ(WinMain(NULL, NULL, NULL, SW_SHOWNORMAL), 1);
    EXPECT_EQ(g_inputSteps, 3);
    EXPECT_FALSE(IsWindow(g_state.hWnd));
    // The teardown ran although the window was already gone.
    EXPECT_EQ(g_state.hGLRC, nullptr);
    EXPECT_EQ(g_state.hDC, nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
}

TEST_F(MainLoopTest, StoppingInAPassStillDrawsThatPassesFrame)
{
    g_onInputStep = [](int pass) {
        if (pass == 2) g_state.running = 0;
    };
    EXPECT_EQ(WinMain(NULL, NULL, NULL, SW_SHOWNORMAL), 1);
    EXPECT_EQ(g_inputSteps, 2);
    EXPECT_EQ(g_frames, g_framesAtLastStep + 1);
    // ESC leaves the window to the process; the test closes it.
    EXPECT_TRUE(IsWindow(g_state.hWnd));
    DestroyWindow(g_state.hWnd);
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
}

TEST_F(MainLoopTest, ABurstOfMessagesIsDrainedBeforeTheNextPass)
{
    static bool queueEmptyAtPass2;
    queueEmptyAtPass2 = false;
    g_onInputStep = [](int pass) {
        if (pass == 1) {
            for (int i = 0; i < 20; i++) {
                SDL_Event e = {};
                e.type = SDL_MOUSEMOTION;
                e.motion.windowID = SDL_GetWindowID(SdlWindowOf(g_state.hWnd));
                e.motion.x = i;
                e.motion.y = i;
                SDL_PushEvent(&e);
            }
        } else if (pass == 2) {
            // Only the burst counts: the X server may still be telling of
            // the window's showing, late on a loaded machine.
            MSG msg;
            queueEmptyAtPass2 = !PeekMessageA(&msg, NULL, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE) &&
                                SDL_PeepEvents(NULL, 0, SDL_PEEKEVENT, SDL_MOUSEMOTION,
                                               SDL_MOUSEMOTION) == 0;
            PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
        }
    };
    EXPECT_EQ(WinMain(NULL, NULL, NULL, SW_SHOWNORMAL), 1);
    EXPECT_EQ(g_inputSteps, 2);
    EXPECT_TRUE(queueEmptyAtPass2);
}

// A savegame named on the command line with a path longer than the viewer
// can keep: the reader's box says it is too long, and the viewer runs on.
TEST_F(MainLoopTest, ASavegameArgumentTooLongIsReportedAsTooLong)
{
    g_onInputStep = [](int pass) {
        if (pass == 1) PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    };
    std::string commandLine = "\"/" + std::string(300, 'z') + ".b\"";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(WinMain(NULL, NULL, &commandLine[0], SW_SHOWNORMAL), 1);
    std::string boxes = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(boxes.find("3D View: Error ! : Path of the savegame is too long !"),
              std::string::npos)
        << boxes;
    EXPECT_EQ(g_inputSteps, 1);
}

}  // namespace

// The pass functions the loop calls, counting.
void InputStep(void)
{
    g_inputSteps++;
    g_framesAtLastStep = g_frames;
    if (g_onInputStep) {
        g_onInputStep(g_inputSteps);
    }
}

void RenderFrame(void)
{
    g_frames++;
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers(g_state.hDC);
}
