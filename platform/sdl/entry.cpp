// The process entry of the SDL2 layer: main calls the viewer's WinMain as
// Windows would, with the process's instance, the command line in Windows'
// form and the normal show command, and the process ends with its result.
//
// Implements: main.
// Does not implement: a command line longer than Windows allows (32767
// characters); such a start is refused.
//
// SDL is not shut down before the process ends: the window and contexts are
// released by then, and shutting SDL down would unload the GL driver with
// allocations of its own still open.
#include <stdio.h>

#include "app/command_line.h"
#include "app/win_main.h"

// The module instance of the process: only compared and passed on.
struct HINSTANCE__ {
    int unused;
};

static HINSTANCE__ g_processInstance;

int main(int argc, char** argv)
{
    // Windows hands WinMain the arguments as one line, without the
    // program's name; each is quoted so the viewer's parser gives it back.
    static char commandLine[32768];
    for (int i = 1; i < argc; i++) {
        if (!AppendQuotedArgument(commandLine, sizeof commandLine, argv[i])) {
            fputs("hm-package-viewer: the command line is too long\n", stderr);
            return 2;
        }
    }
    return WinMain(&g_processInstance, NULL, commandLine, SW_SHOWNORMAL);
}
