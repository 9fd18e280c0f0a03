// The savegame reading that the commands which read quietly share, with the
// tool's own report of a failure.
#include <stdio.h>

#include "savegame/load_savegame.h"
#include "tools/package_tool/commands.h"

int ReadToolSavegame(const char* path, PackageList* list)
{
    SavegameReadResult result = ReadSavegame(path, list);
    if (result != kSavegameRead) {
        char text[256];
        FormatSavegameError(result, text, sizeof text);
        fprintf(stderr, "hm-package-tool: %s: %s\n", path, text);
        return 0;
    }
    return 1;
}
