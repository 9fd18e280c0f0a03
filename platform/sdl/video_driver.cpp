// Which video driver SDL runs for the SDL2 layer, and what the user is told
// when none starts.
//
// Implements: the report of a video driver that did not start (the driver
// asked for, SDL's reason, the end of the process with status 1), the
// refusal of a driver that shows nothing when none was asked for, and the
// question whether the Wayland driver runs.
// Does not implement: choosing the driver; SDL does, or the user through
// SDL_VIDEODRIVER.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/sdl/window_internal.h"

// The video driver the user asked for through SDL_VIDEODRIVER, or NULL when
// SDL chooses.
static const char* RequestedVideoDriver(void)
{
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return driver != NULL && driver[0] != '\0' ? driver : NULL;
}

BOOL OnWayland(void)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != NULL && strcmp(driver, "wayland") == 0;
}

// Drivers that draw nowhere a user can see. SDL falls back to its
// off-screen driver when no display answers, and the program would then
// run unseen for ever.
static int ShowsNothing(const char* driver)
{
    return strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0 ||
           strcmp(driver, "evdev") == 0;
}

BOOL VideoDriverShowsWindows(void)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (RequestedVideoDriver() != NULL || driver == NULL || !ShowsNothing(driver)) {
        return TRUE;
    }
    // The drivers SDL tried before this one: those that could show a window.
    char tried[256];
    tried[0] = '\0';
    size_t used = 0;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) {
        const char* name = SDL_GetVideoDriver(i);
        if (strcmp(name, driver) == 0) {
            break;
        }
        if (ShowsNothing(name)) {
            continue;
        }
        int wrote = snprintf(tried + used, sizeof tried - used, "%s%s", used > 0 ? ", " : "", name);
        if (wrote < 0 || (size_t)wrote >= sizeof tried - used) {
            break;
        }
        used += (size_t)wrote;
    }
    SDL_SetError("no display was found (SDL tried %s, and only its %s driver, which shows "
                 "nothing, started)",
                 used > 0 ? tried : "every driver it has", driver);
    return FALSE;
}

// The names of the video drivers this SDL was built with, ", "-separated.
static void ListVideoDrivers(char* list, size_t size)
{
    list[0] = '\0';
    size_t used = 0;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) {
        int wrote = snprintf(list + used, size - used, "%s%s", i > 0 ? ", " : "",
                             SDL_GetVideoDriver(i));
        if (wrote < 0 || (size_t)wrote >= size - used) {
            return;
        }
        used += (size_t)wrote;
    }
}

void ReportNoVideo(LPCSTR caption)
{
    const char* driver = RequestedVideoDriver();
    char text[1024];
    // The box does not wrap its text everywhere: the lines are kept short.
    if (driver != NULL) {
        char drivers[256];
        ListVideoDrivers(drivers, sizeof drivers);
        snprintf(text, sizeof text,
                 "The window cannot be opened: SDL's video driver \"%s\",\n"
                 "which SDL_VIDEODRIVER asks for, did not start:\n"
                 "%s.\n\n"
                 "Start the program in a desktop session that offers this driver,\n"
                 "or unset SDL_VIDEODRIVER to let SDL choose one of those it knows\n"
                 "(%s).\n\n"
                 "The program will close.",
                 driver, SDL_GetError(), drivers);
    } else {
        snprintf(text, sizeof text,
                 "The window cannot be opened: none of SDL's video drivers could start:\n"
                 "%s.\n\n"
                 "Start the program in a desktop session (X11 or Wayland).\n\n"
                 "The program will close.",
                 SDL_GetError());
    }
    MessageBoxA(NULL, text, caption != NULL ? caption : "Error", MB_OK | MB_ICONERROR);
    // Going on would only add a report of a missing GL surface, which is
    // not what failed; without a window system nothing else can be shown.
    exit(1);
}

