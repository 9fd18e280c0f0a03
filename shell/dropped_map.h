// A picture of the game's world dropped onto the window becomes the map and
// the user's own map from then on. Decoding a large picture takes seconds,
// so it runs on a thread of its own and the window keeps answering; one
// picture at a time, and of pictures dropped meanwhile only the last waits.
#ifndef HM_SHELL_DROPPED_MAP_H
#define HM_SHELL_DROPPED_MAP_H

#include "state/info_records.h"
#include "platform/win32.h"

// Starts importing the picture at `path` as hm-package-tool map does
// without a calibration (a square picture shows exactly the map's world);
// the end is posted to `window` as kMapImportedMessage. While another is
// imported it waits, in place of any picture that waited before. A picture
// that cannot even be started is told in a box.
void ImportDroppedMap(DroppedMapRecord* record, const char* path, HWND window);

// Takes the end of an import (a kMapImportedMessage's lParam): the map is
// saved as the user's own and shown, or one box captioned "Error" says why
// not and the map stays as it was. Then the picture that waited starts.
void TakeImportedMap(DroppedMapRecord* record, LPARAM import, HWND window);

#endif
