// The reader as the viewer uses it: on the path in its state record, into
// its package list, with a box when the savegame cannot be read.
#include "savegame/load_savegame.h"

#include "state/viewer_state.h"

void ShowSavegameError(SavegameReadResult result)
{
    ShowError(SavegameReadMessage(result), kSavegameErrorKind);
}

void LoadSavegame(void)
{
    PackageList list;
    SavegameReadResult result = ReadSavegame(g_state.savegamePath, &list);
    if (result != kSavegameRead) {
        ShowSavegameError(result);
        return;
    }
    ReplacePackages(&g_state.packages, &list);
}
