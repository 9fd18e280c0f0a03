// The icon resources a program of the SDL2 layer carries: what a resource
// compiler binds into a Windows program, here a table that the build makes
// (tools/make_icons) and links into the program.
#ifndef HM_PLATFORM_SDL_ICON_RESOURCES_H
#define HM_PLATFORM_SDL_ICON_RESOURCES_H

#include "platform/sdl/win32_base.h"

struct IconResource {
    WORD id;                     // 0 ends the table
    int width;
    int height;
    const unsigned char* rgba;   // straight red, green, blue, alpha; top row first
};

// The program's table, ending in an entry whose id is 0. A program without
// icons links none: the declaration is weak, and its address then NULL.
extern const IconResource g_iconResources[] __attribute__((weak));

#endif
