/*
 * Counts boxes up in boxesUp. ShowViewerBox brackets the blocking MessageBoxA with Begin and End,
 * so the count covers it.
 */
#include "state/viewer_box.h"

#include "state/viewer_state.h"
#include "platform/win32.h"

void BeginModalWork(void)
{
    g_state.boxesUp++;
}

void EndModalWork(void)
{
    g_state.boxesUp--;
}

int ModalWorkUnderway(void)
{
    return g_state.boxesUp > 0;
}

void ShowViewerBox(const char* text, const char* caption)
{
    BeginModalWork();
    MessageBoxA(g_state.hWnd, text, caption, MB_OK);
    EndModalWork();
}
