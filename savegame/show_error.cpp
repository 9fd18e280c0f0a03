#include "savegame/load_savegame.h"

#include "core/viewer_state.h"
#include "shell/platform/win32.h"

void ShowError(const char* message, const char* kind)
{
    char text[256];
    FormatErrorText(message, kind, text, sizeof text);
    // Drops onto the window and the follower's checks wait while it is up.
    g_state.dialogUp++;
    MessageBoxA(g_state.hWnd, text, "3D View", MB_OK);
    g_state.dialogUp--;
}
