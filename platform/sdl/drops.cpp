// Files dropped onto a window, for the SDL2 layer.
//
// Implements: DragAcceptFiles, the WM_DROPFILES message made of SDL's drop
// events, DragQueryFileA and DragFinish.
// Does not implement: DragQueryPoint (SDL does not tell where the files
// were dropped), dropped text (SDL_DROPTEXT is released and ignored).
//
// SDL reports a drop as SDL_DROPBEGIN, one SDL_DROPFILE per file and
// SDL_DROPCOMPLETE (SDL sends the begin itself when a backend does not).
// The files are gathered until the drop is complete, so that one drop of
// several files is one message, as under Win32. The drop handle's memory
// is the layer's until DragFinish.
#include <stdlib.h>
#include <string.h>

#include "platform/sdl/window_internal.h"

// The files of one drop.
struct HDROP__ {
    UINT count;
    char** files;
};

namespace {

// The drop that SDL is reporting, until its SDL_DROPCOMPLETE.
struct PendingDrop {
    Uint32 windowId;
    HDROP drop;  // NULL while no file has come
};

PendingDrop g_pending;

void FreeDrop(HDROP drop)
{
    if (drop == NULL) {
        return;
    }
    for (UINT i = 0; i < drop->count; i++) {
        free(drop->files[i]);
    }
    free(drop->files);
    free(drop);
}

// Adds one path to the pending drop; a file that cannot be kept for want of
// memory is left out of the drop.
void AddPendingFile(const char* path)
{
    if (g_pending.drop == NULL) {
        g_pending.drop = (HDROP)calloc(1, sizeof(HDROP__));
        if (g_pending.drop == NULL) {
            return;
        }
    }
    HDROP drop = g_pending.drop;
    char* copy = strdup(path);
    char** files = (char**)realloc(drop->files, (drop->count + 1) * sizeof(char*));
    if (copy == NULL || files == NULL) {
        free(copy);
        if (files != NULL) {
            drop->files = files;
        }
        return;
    }
    drop->files = files;
    drop->files[drop->count++] = copy;
}

// The window a drop went to. SDL 2.26's Wayland driver reports drops with
// no window (id 0); the drop then belongs to the window the pointer was
// last over, or else to the one window that takes drops.
HWND DropTarget(Uint32 windowId)
{
    if (windowId != 0) {
        return WindowFromSdlId(windowId);
    }
    SDL_Window* pointed = SDL_GetMouseFocus();
    if (pointed != NULL) {
        return WindowFromSdlId(SDL_GetWindowID(pointed));
    }
    HWND only = NULL;
    for (HWND w = FirstLiveWindow(); w != NULL; w = w->next) {
        if (w->acceptsFiles) {
            if (only != NULL) {
                return NULL;  // several could have taken it: none is sure
            }
            only = w;
        }
    }
    return only;
}

}  // namespace

void DragAcceptFiles(HWND hWnd, BOOL fAccept)
{
    if (!IsWindow(hWnd)) {
        return;
    }
    hWnd->acceptsFiles = fAccept ? 1 : 0;
    if (fAccept) {
        // SDL tells the window system that its windows take drops while the
        // event is enabled (on X11, the XdndAware property).
        SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    }
}

BOOL PackDropEvent(const SDL_DropEvent* event, MSG* msg)
{
    switch (event->type) {
    case SDL_DROPBEGIN:
        FreeDrop(g_pending.drop);
        g_pending.drop = NULL;
        g_pending.windowId = event->windowID;
        return FALSE;
    case SDL_DROPFILE:
        if (event->file != NULL) {
            if (g_pending.drop == NULL) {
                g_pending.windowId = event->windowID;
            }
            AddPendingFile(event->file);
        }
        return FALSE;
    case SDL_DROPCOMPLETE: {
        HDROP drop = g_pending.drop;
        g_pending.drop = NULL;
        HWND hWnd = DropTarget(g_pending.windowId);
        if (drop == NULL || hWnd == NULL || !hWnd->acceptsFiles) {
            FreeDrop(drop);
            return FALSE;
        }
        msg->hwnd = hWnd;
        msg->message = WM_DROPFILES;
        msg->wParam = (WPARAM)drop;
        msg->lParam = 0;
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void DiscardDropMessage(const MSG* msg)
{
    if (msg->message == WM_DROPFILES) {
        DragFinish((HDROP)msg->wParam);
    }
}

UINT DragQueryFileA(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch)
{
    if (hDrop == NULL) {
        return 0;
    }
    if (iFile == 0xFFFFFFFFu) {
        return hDrop->count;
    }
    if (iFile >= hDrop->count) {
        return 0;
    }
    const char* path = hDrop->files[iFile];
    size_t length = strlen(path);
    if (lpszFile == NULL) {
        return (UINT)length;
    }
    if (cch == 0) {
        return 0;
    }
    size_t copied = length < (size_t)cch - 1 ? length : (size_t)cch - 1;
    memcpy(lpszFile, path, copied);
    lpszFile[copied] = '\0';
    return (UINT)copied;
}

void DragFinish(HDROP hDrop)
{
    FreeDrop(hDrop);
}
