// Icons and cursors of the SDL2 layer.
//
// Implements: LoadIconA for the system's standard application icon and for
// the program's own icon resources (icon_resources.h), LoadCursorA for the
// arrow cursor, SetCursorPos (not under Wayland), and the class icon as the
// SDL window's icon.
// Does not implement: cursors from resources, other system icons and
// cursors, showing and hiding the cursor.
#include "platform/sdl/icon_resources.h"
#include "platform/sdl/window_internal.h"

// A system icon or cursor, or one of the program's icons; the arrow is made
// on first use.
struct HICON__ {
    int isCursor;
    SDL_Cursor* sdlCursor;
    const IconResource* resource;  // the program's icon, or NULL
};

const int kMaxResourceIcons = 4;

// The handles of the program's icons, one per resource, made on first load.
struct IconState {
    HICON__ applicationIcon;
    HICON__ arrowCursor;
    HICON__ resourceIcons[kMaxResourceIcons];
    int resourceIconCount;
};

static IconState g_icons = {{0, NULL, NULL}, {1, NULL, NULL}, {}, 0};

static HICON LoadResourceIcon(WORD id)
{
    if (g_iconResources == NULL) {
        return NULL;
    }
    for (int i = 0; i < g_icons.resourceIconCount; i++) {
        if (g_icons.resourceIcons[i].resource->id == id) {
            return &g_icons.resourceIcons[i];
        }
    }
    for (const IconResource* r = g_iconResources; r->id != 0; r++) {
        if (r->id == id && g_icons.resourceIconCount < kMaxResourceIcons) {
            HICON__* icon = &g_icons.resourceIcons[g_icons.resourceIconCount++];
            icon->resource = r;
            return icon;
        }
    }
    return NULL;
}

HICON LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName)
{
    if (hInstance == NULL && lpIconName == IDI_APPLICATION) {
        return &g_icons.applicationIcon;
    }
    // Only numbered resources (MAKEINTRESOURCEA) are offered.
    uintptr_t number = (uintptr_t)lpIconName;
    if (hInstance != NULL && number != 0 && number <= 0xFFFF) {
        return LoadResourceIcon((WORD)number);
    }
    return NULL;
}

void ShowClassIcon(SDL_Window* window, HICON icon)
{
    if (icon == NULL || icon->resource == NULL) {
        return;  // the desktop's own icon for the window stays
    }
    // A Wayland client cannot give its window an icon (SDL 2.26 ignores
    // this there): the compositor takes it from the desktop entry that the
    // window's app id names, which StartSdlVideo sets.
    const IconResource* r = icon->resource;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        (void*)r->rgba, r->width, r->height, 32, r->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface != NULL) {
        SDL_SetWindowIcon(window, surface);
        SDL_FreeSurface(surface);
    }
}

HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName)
{
    if (hInstance == NULL && lpCursorName == IDC_ARROW) {
        return &g_icons.arrowCursor;
    }
    return NULL;
}

void ShowClassCursor(HCURSOR cursor)
{
    if (cursor != &g_icons.arrowCursor) {
        return;  // no cursor of the class: SDL's own stays
    }
    if (g_icons.arrowCursor.sdlCursor == NULL) {
        g_icons.arrowCursor.sdlCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    }
    if (g_icons.arrowCursor.sdlCursor != NULL) {
        SDL_SetCursor(g_icons.arrowCursor.sdlCursor);
    }
}

BOOL SetCursorPos(int X, int Y)
{
    if (!StartSdlVideo()) {
        return FALSE;
    }
    // A Wayland compositor does not let a client move the pointer (only
    // lock or confine it inside its own window, which is not a move). The
    // pointer stays where the user has it and the call fails, as it does
    // on Windows when the desktop refuses; the viewer's first drag is
    // measured from the button press all the same.
    if (OnWayland()) {
        return FALSE;
    }
    return SDL_WarpMouseGlobal(X, Y) == 0;
}
