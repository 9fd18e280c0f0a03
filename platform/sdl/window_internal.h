// The SDL2 layer's private record of a window, behind the HWND handle, and
// the layer-internal services the window, queue and surface files share.
#ifndef HM_PLATFORM_SDL_WINDOW_INTERNAL_H
#define HM_PLATFORM_SDL_WINDOW_INTERNAL_H

#include <SDL.h>

#include "platform/win32.h"

struct HWND__ {
    SDL_Window* sdlWindow;
    Uint32 sdlId;
    WNDPROC proc;
    DWORD style;
    HCURSOR cursor;
    int needsPaint;  // the whole client area is invalid; WM_PAINT is due
    int shown;
    int acceptsFiles;  // DragAcceptFiles: drops become WM_DROPFILES
    int tracksLeave;   // TrackMouseEvent: the next leave becomes WM_MOUSELEAVE

    // The GL surface: the format set on the window, what was granted, and
    // the context SetPixelFormat made to learn it, kept for wglCreateContext.
    int pixelFormat;
    PIXELFORMATDESCRIPTOR granted;
    SDL_GLContext spareContext;

    HWND__* next;  // the registry's list of live windows
};

// The SDL window behind a handle, or NULL for no window or a destroyed one.
SDL_Window* SdlWindowOf(HWND hWnd);

// The registry of live windows: a handle of a destroyed window is never used.
void AddLiveWindow(HWND hWnd);
void RemoveLiveWindow(HWND hWnd);
HWND WindowFromSdlId(Uint32 sdlId);
HWND FirstLiveWindow(void);

// Starts SDL's video subsystem once; FALSE when there is no display.
BOOL StartSdlVideo(void);

// Tells the user, under the given caption, that no window can be opened:
// which video driver did not start and SDL's reason. Then ends the process
// with status 1.
[[noreturn]] void ReportNoVideo(LPCSTR caption);

// Keeps X protocol errors about other programs' windows (a drag source
// that went away before its answer) from ending the process; does nothing
// unless SDL runs its X11 driver.
void GuardAgainstForeignXErrors(void);

// FALSE, with SDL's error set to say so, when SDL started a driver that
// shows nothing (its off-screen or dummy driver) although the user did not
// ask for one: there is no display to show a window on.
BOOL VideoDriverShowsWindows(void);

// TRUE when SDL runs its Wayland driver, where the compositor keeps some
// of what Win32 lets a program do (placing windows, moving the pointer).
BOOL OnWayland(void);

// The notional frame the layer adds around a client area for a style:
// how far the outer rectangle reaches beyond the client on each side.
void GetFrameMargins(DWORD style, RECT* margins);

// Drops the queued messages of a window that is being destroyed.
void DropMessagesFor(HWND hWnd);

// Puts the class cursor on a window (NULL: SDL's default arrow).
void ShowClassCursor(HCURSOR cursor);

// Gives an SDL window the class icon when it is one of the program's own.
void ShowClassIcon(SDL_Window* window, HICON icon);

// The virtual-key code of an SDL scancode; 0 for keys the table lacks.
BYTE VirtualKeyFromScancode(SDL_Scancode scancode);

// Turns one SDL event into the window message it stands for. Returns FALSE
// for events that make no message (other windows, unknown keys, ...).
BOOL PackSdlEvent(const SDL_Event* event, MSG* msg);

// The earliest due timer as a WM_TIMER message; with `remove` its next
// period starts now. FALSE when no timer is due.
BOOL TakeDueTimer(MSG* msg, BOOL remove);
// Drops the timers of a window that is being destroyed.
void KillTimersOf(HWND hWnd);

// SDL's drop events (begin, file, text, complete): the files of one drop
// are gathered and, when it is complete, packed as WM_DROPFILES for a
// window that accepts files. Returns FALSE while there is no message.
BOOL PackDropEvent(const SDL_DropEvent* drop, MSG* msg);
// Releases the drop of a WM_DROPFILES message that nobody will handle.
void DiscardDropMessage(const MSG* msg);

// Offers a user resize to the window procedure as WM_SIZING and applies the
// rectangle it returns; then keeps SDL's minimum size in line with it.
void OfferUserResize(HWND hWnd);
void ApplyMinimumSize(HWND hWnd);

#endif
