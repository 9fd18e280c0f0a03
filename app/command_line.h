// The viewer's command line:
//   hm-package-viewer [--help | --version] [--mode player|classic] [SAVEGAME]
//
// One parser for both platforms. It reads the command line in the form
// Windows hands to WinMain (arguments without the program's name, quoted
// where they hold blanks); the Linux entry quotes its arguments the same way.
#ifndef HM_APP_COMMAND_LINE_H
#define HM_APP_COMMAND_LINE_H

#include "platform/win32.h"

enum ViewerCommandKind {
    kViewerRun,         // start the viewer, with a savegame or without
    kViewerHelp,        // print the usage and end with status 0
    kViewerVersion,     // print the version and end with status 0
    kViewerUsageError,  // print `problem` and end with status 2
};

// The mode --mode asks for, for this start only.
enum ViewerModeChoice { kModeAsKept = 0, kModeClassic, kModePlayer };

struct ViewerCommand {
    ViewerCommandKind kind;
    char savegame[MAX_PATH];  // the savegame to open at start; empty: none
    int savegameTooLong;      // a savegame was named, but its path is too long
    ViewerModeChoice mode;    // --mode player|classic, or the kept choice
    char problem[200];
};

// Splits cmdLine (NULL counts as empty) as Windows programs do: blanks and
// tabs separate arguments, double quotes group, a backslash escapes a double
// quote, 2n backslashes before a quote stand for n. "--" ends the options.
void ParseViewerCommandLine(const char* cmdLine, ViewerCommand* command);

// Appends `argument` to `line`, quoted so that the parser gives it back
// unchanged. FALSE when `line` (of `size` bytes) has no room.
int AppendQuotedArgument(char* line, size_t size, const char* argument);

// The texts of --help and --version.
extern const char kViewerUsageText[];
extern const char kViewerVersionText[];

#endif
