/*
 * Formats the message and its kind into a 256-byte text, which is shown in a viewer box.
 */
#include "savegame/load_savegame.h"

#include "state/viewer_box.h"

void ShowError(const char* message, const char* kind)
{
    char text[256];
    FormatErrorText(message, kind, text, sizeof text);
    ShowViewerBox(text, "3D View");
}
