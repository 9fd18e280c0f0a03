// Window classes and windows of the SDL2 layer.
//
// Implements: RegisterClassA, AdjustWindowRectEx, CreateWindowExA (the
// creation and first size messages are sent before it returns),
// DestroyWindow, ShowWindow, SetForegroundWindow, UpdateWindow,
// GetClientRect, SetWindowTextA, SetWindowPos (keeping a window above the
// others), GetWindowRect and IsZoomed (where a window is, to put it back
// there), GetSystemMetrics (the screens' bounds), TrackMouseEvent (the
// next leave of the pointer), and the minimum size that WM_SIZING enforces.
// Does not implement: child windows, menus, extra class or window bytes,
// moving windows after creation, placing a window under Wayland (the
// compositor places it).
//
// SDL knows only the client area; the frame belongs to the desktop's window
// manager. Outer rectangles are therefore measured with a notional frame of
// fixed size (GetFrameMargins), the same in AdjustWindowRectEx, in
// CreateWindowExA and in WM_SIZING, so a client size asked for is the client
// size granted.
#include <stdlib.h>
#include <string.h>

#include "platform/sdl/window_internal.h"

namespace {

// Sizing border (with its padding) and caption height of the notional frame.
const int kFrameBorder = 8;
const int kCaptionHeight = 23;
const int kMenuHeight = 19;

const int kMaxClasses = 8;
const int kClassNameLength = 128;

struct WindowClass {
    char name[kClassNameLength];
    WNDCLASSA wc;
};

struct ClassTable {
    WindowClass classes[kMaxClasses];
    int count;
};

ClassTable g_classes;

const WindowClass* FindClass(LPCSTR name)
{
    for (int i = 0; i < g_classes.count; i++) {
        if (strcmp(g_classes.classes[i].name, name) == 0) {
            return &g_classes.classes[i];
        }
    }
    return NULL;
}

// The GL surface is fixed when an X11 window is made, so the window is made
// GL-ready from the start: double-buffered RGBA, the deepest depth buffer
// the display offers, a compatibility context.
SDL_Window* CreateGlReadyWindow(LPCSTR title, int x, int y, int w, int h, Uint32 flags)
{
    static const int kDepthSizes[] = {24, 16};
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    for (int depth : kDepthSizes) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
        SDL_Window* window = SDL_CreateWindow(title, x, y, w, h, flags | SDL_WINDOW_OPENGL);
        if (window != NULL) {
            return window;
        }
    }
    // No GL visual: the window still exists, and choosing a pixel format on
    // it fails, which the viewer reports.
    return SDL_CreateWindow(title, x, y, w, h, flags);
}

}  // namespace

void GetFrameMargins(DWORD style, RECT* margins)
{
    int border = 0;
    if ((style & WS_THICKFRAME) != 0) {
        border = kFrameBorder;
    } else if ((style & WS_BORDER) != 0) {
        border = 1;
    }
    margins->left = border;
    margins->right = border;
    margins->bottom = border;
    margins->top = border + ((style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0);
}

ATOM RegisterClassA(const WNDCLASSA* lpWndClass)
{
    if (lpWndClass == NULL || lpWndClass->lpszClassName == NULL ||
        lpWndClass->lpfnWndProc == NULL || g_classes.count == kMaxClasses ||
        strlen(lpWndClass->lpszClassName) >= (size_t)kClassNameLength ||
        FindClass(lpWndClass->lpszClassName) != NULL) {
        return 0;
    }
    WindowClass* cls = &g_classes.classes[g_classes.count++];
    strcpy(cls->name, lpWndClass->lpszClassName);
    cls->wc = *lpWndClass;
    cls->wc.lpszClassName = cls->name;
    cls->wc.lpszMenuName = NULL;
    return (ATOM)(0xC000 + g_classes.count);
}

BOOL AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD)
{
    if (lpRect == NULL) {
        return FALSE;
    }
    RECT margins;
    GetFrameMargins(dwStyle, &margins);
    lpRect->left -= margins.left;
    lpRect->top -= margins.top + (bMenu ? kMenuHeight : 0);
    lpRect->right += margins.right;
    lpRect->bottom += margins.bottom;
    return TRUE;
}

HWND CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                     int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                     HINSTANCE hInstance, LPVOID lpParam)
{
    const WindowClass* cls = lpClassName != NULL ? FindClass(lpClassName) : NULL;
    if (cls == NULL || hWndParent != NULL) {
        return NULL;
    }
    if (!StartSdlVideo()) {
        ReportNoVideo(lpWindowName);
    }
    RECT margins;
    GetFrameMargins(dwStyle, &margins);
    int clientWidth = nWidth - margins.left - margins.right;
    int clientHeight = nHeight - margins.top - margins.bottom;
    if (clientWidth < 1) clientWidth = 1;
    if (clientHeight < 1) clientHeight = 1;
    // A Wayland compositor places a new window itself: it neither lets a
    // client choose the place nor tells it where the window went. SDL keeps
    // the position asked for as the window's own, so there the layer's
    // screen coordinates of the window (the wheel's cursor position, the
    // rectangle of WM_SIZING) count from that point, not from the screen's
    // corner; the viewer only ever uses their differences.
    int sdlX = x == CW_USEDEFAULT ? (int)SDL_WINDOWPOS_UNDEFINED : x;
    int sdlY = y == CW_USEDEFAULT ? (int)SDL_WINDOWPOS_UNDEFINED : y;

    Uint32 flags = SDL_WINDOW_HIDDEN;
    if ((dwStyle & WS_THICKFRAME) != 0) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    SDL_Window* sdlWindow = CreateGlReadyWindow(lpWindowName != NULL ? lpWindowName : "",
                                                sdlX, sdlY, clientWidth, clientHeight, flags);
    if (sdlWindow == NULL) {
        return NULL;
    }
    ShowClassIcon(sdlWindow, cls->wc.hIcon);

    HWND hWnd = (HWND)calloc(1, sizeof(HWND__));
    if (hWnd == NULL) {
        SDL_DestroyWindow(sdlWindow);
        return NULL;
    }
    hWnd->sdlWindow = sdlWindow;
    hWnd->sdlId = SDL_GetWindowID(sdlWindow);
    hWnd->proc = cls->wc.lpfnWndProc;
    hWnd->style = dwStyle;
    hWnd->cursor = cls->wc.hCursor;
    hWnd->needsPaint = 1;
    AddLiveWindow(hWnd);

    CREATESTRUCTA create = {};
    create.lpCreateParams = lpParam;
    create.hInstance = hInstance;
    create.hMenu = hMenu;
    create.hwndParent = hWndParent;
    create.cx = nWidth;
    create.cy = nHeight;
    create.x = x;
    create.y = y;
    create.style = (LONG)dwStyle;
    create.lpszName = lpWindowName;
    create.lpszClass = lpClassName;
    create.dwExStyle = dwExStyle;
    if (SendMessageA(hWnd, WM_CREATE, 0, (LPARAM)&create) == -1) {
        DestroyWindow(hWnd);
        return NULL;
    }
    if (!IsWindow(hWnd)) {
        return NULL;  // the procedure destroyed its own window
    }
    ApplyMinimumSize(hWnd);
    SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(clientWidth, clientHeight));
    if ((dwStyle & WS_VISIBLE) != 0) {
        ShowWindow(hWnd, SW_SHOW);
    }
    return hWnd;
}

BOOL DestroyWindow(HWND hWnd)
{
    if (!IsWindow(hWnd)) {
        return FALSE;
    }
    SendMessageA(hWnd, WM_DESTROY, 0, 0);
    if (!IsWindow(hWnd)) {
        return TRUE;  // destroyed again from inside WM_DESTROY
    }
    RemoveLiveWindow(hWnd);
    DropMessagesFor(hWnd);
    KillTimersOf(hWnd);
    // A context may outlive its window, but must not stay current on it.
    if (SDL_GL_GetCurrentWindow() == hWnd->sdlWindow) {
        SDL_GL_MakeCurrent(hWnd->sdlWindow, NULL);
    }
    if (hWnd->spareContext != NULL) {
        SDL_GL_DeleteContext(hWnd->spareContext);
    }
    SDL_DestroyWindow(hWnd->sdlWindow);
    free(hWnd);
    return TRUE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    SDL_Window* window = SdlWindowOf(hWnd);
    if (window == NULL) {
        return FALSE;
    }
    BOOL wasShown = hWnd->shown;
    switch (nCmdShow) {
    case SW_HIDE:
        SDL_HideWindow(window);
        hWnd->shown = 0;
        return wasShown;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        SDL_ShowWindow(window);
        SDL_MinimizeWindow(window);
        break;
    case SW_SHOWMAXIMIZED:
        SDL_ShowWindow(window);
        SDL_MaximizeWindow(window);
        break;
    case SW_RESTORE:
        // Under Wayland only the user brings a minimised window back; a
        // maximised one is restored as usual.
        SDL_ShowWindow(window);
        SDL_RestoreWindow(window);
        break;
    default:
        SDL_ShowWindow(window);
        break;
    }
    hWnd->shown = 1;
    hWnd->needsPaint = 1;
    ShowClassCursor(hWnd->cursor);
    return wasShown;
}

BOOL SetForegroundWindow(HWND hWnd)
{
    SDL_Window* window = SdlWindowOf(hWnd);
    if (window == NULL) {
        return FALSE;
    }
    // Under Wayland this is a request the compositor may refuse; it gives a
    // newly shown window the focus by itself, which is what the viewer needs.
    SDL_RaiseWindow(window);
    return TRUE;
}

BOOL UpdateWindow(HWND hWnd)
{
    if (!IsWindow(hWnd)) {
        return FALSE;
    }
    if (hWnd->shown && hWnd->needsPaint) {
        SendMessageA(hWnd, WM_PAINT, 0, 0);
    }
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    SDL_Window* window = SdlWindowOf(hWnd);
    if (window == NULL || lpRect == NULL) {
        return FALSE;
    }
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window, &w, &h);
    lpRect->left = 0;
    lpRect->top = 0;
    lpRect->right = w;
    lpRect->bottom = h;
    return TRUE;
}

BOOL SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    SDL_Window* window = SdlWindowOf(hWnd);
    if (window == NULL) {
        return FALSE;
    }
    SDL_SetWindowTitle(window, lpString != NULL ? lpString : "");
    return TRUE;
}

// SDL 2.0.16: SDL_SetWindowAlwaysOnTop. Under X11 the window manager is
// asked for the above state (_NET_WM_STATE_ABOVE).
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int, int, int, int, UINT uFlags)
{
    SDL_Window* window = SdlWindowOf(hWnd);
    UINT placeOnly = SWP_NOMOVE | SWP_NOSIZE;
    if (window == NULL || (uFlags & placeOnly) != placeOnly ||
        (hWndInsertAfter != HWND_TOPMOST && hWndInsertAfter != HWND_NOTOPMOST)) {
        return FALSE;
    }
    SDL_SetWindowAlwaysOnTop(window, hWndInsertAfter == HWND_TOPMOST ? SDL_TRUE : SDL_FALSE);
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    SDL_Window* window = SdlWindowOf(hWnd);
    if (window == NULL || lpRect == NULL) {
        return FALSE;
    }
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    // Under an X11 window manager SDL tells the position less the frame's
    // border and caption, while a new window asked for at a place comes
    // out that much further on again: the place given back here is the one
    // that puts a new window where this one is.
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
        x -= left;
        y -= top;
    }
    RECT margins;
    GetFrameMargins(hWnd->style, &margins);
    lpRect->left = x;
    lpRect->top = y;
    lpRect->right = x + w + margins.left + margins.right;
    lpRect->bottom = y + h + margins.top + margins.bottom;
    return TRUE;
}

BOOL IsZoomed(HWND hWnd)
{
    SDL_Window* window = SdlWindowOf(hWnd);
    return window != NULL && (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0;
}

int GetSystemMetrics(int nIndex)
{
    if (nIndex < SM_XVIRTUALSCREEN || nIndex > SM_CYVIRTUALSCREEN || !StartSdlVideo()) {
        return 0;
    }
    int displays = SDL_GetNumVideoDisplays();
    SDL_Rect all = {0, 0, 0, 0};
    for (int i = 0; i < displays; i++) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) {
            continue;
        }
        if (all.w == 0) {
            all = bounds;
        } else {
            SDL_UnionRect(&all, &bounds, &all);
        }
    }
    switch (nIndex) {
    case SM_XVIRTUALSCREEN:
        return all.x;
    case SM_YVIRTUALSCREEN:
        return all.y;
    case SM_CXVIRTUALSCREEN:
        return all.w;
    default:
        return all.h;
    }
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack)
{
    if (lpEventTrack == NULL || lpEventTrack->cbSize != sizeof(TRACKMOUSEEVENT) ||
        lpEventTrack->dwFlags != TME_LEAVE || !IsWindow(lpEventTrack->hwndTrack)) {
        return FALSE;
    }
    lpEventTrack->hwndTrack->tracksLeave = 1;
    return TRUE;
}

// Asks the procedure what it makes of the smallest possible outer rectangle;
// what it grows that rectangle to is the window's minimum size.
//
// Under Wayland the compositor sizes the window and the client answers with
// the size it takes. SDL takes no less than this minimum whatever the
// compositor proposes; with decorations from libdecor (SDL 2.26, libdecor
// 0.1) the compositor is told a smaller minimum of libdecor's own, so a
// resize the user drags may propose less, which the window does not take.
void ApplyMinimumSize(HWND hWnd)
{
    if ((hWnd->style & WS_THICKFRAME) == 0) {
        return;
    }
    RECT margins;
    GetFrameMargins(hWnd->style, &margins);
    RECT rect = {0, 0, margins.left + margins.right + 1, margins.top + margins.bottom + 1};
    SendMessageA(hWnd, WM_SIZING, WMSZ_BOTTOMRIGHT, (LPARAM)&rect);
    if (!IsWindow(hWnd)) {
        return;
    }
    int minWidth = (rect.right - rect.left) - margins.left - margins.right;
    int minHeight = (rect.bottom - rect.top) - margins.top - margins.bottom;
    SDL_SetWindowMinimumSize(hWnd->sdlWindow, minWidth > 1 ? minWidth : 1,
                             minHeight > 1 ? minHeight : 1);
}

// A resize the user made is offered as WM_SIZING on the outer rectangle, as
// a drag of the lower-right corner (SDL does not tell the edge); a changed
// rectangle is applied.
void OfferUserResize(HWND hWnd)
{
    SDL_Window* window = SdlWindowOf(hWnd);
    if (window == NULL || (hWnd->style & WS_THICKFRAME) == 0) {
        return;
    }
    RECT margins;
    GetFrameMargins(hWnd->style, &margins);
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    RECT rect = {x - margins.left, y - margins.top, x + w + margins.right, y + h + margins.bottom};
    RECT offered = rect;
    SendMessageA(hWnd, WM_SIZING, WMSZ_BOTTOMRIGHT, (LPARAM)&rect);
    if (!IsWindow(hWnd)) {
        return;
    }
    if (memcmp(&rect, &offered, sizeof(RECT)) != 0) {
        SDL_SetWindowSize(window, (rect.right - rect.left) - margins.left - margins.right,
                          (rect.bottom - rect.top) - margins.top - margins.bottom);
    }
}
