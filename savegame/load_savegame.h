// Reads the packages still lying in a savegame into the viewer's list.
#ifndef HM_SAVEGAME_LOAD_SAVEGAME_H
#define HM_SAVEGAME_LOAD_SAVEGAME_H

#include <stddef.h>
#include <stdint.h>

#include "savegame/package_list.h"

// Record type code of a package not yet collected.
const unsigned char kPackageRecordType = 154;
// Bytes of one record of the savegame's record table.
const int kSavegameRecordSize = 88;
// Real savegames are well under a megabyte; a file beyond this is not one,
// and is refused as damaged before any of it is read. It leaves room for
// the 30 MB savegames of our own stress tests.
const int64_t kMaxSavegameBytes = (int64_t)64 << 20;

enum SavegameReadResult {
    kSavegameRead = 0,
    kSavegameOpenFailed,  // missing, not a regular file, or unreadable
    kSavegameDamaged,     // ends too early or states impossible lengths
    kSavegameNoMemory,
    kSavegamePathTooLong,  // named by the user, longer than a path may be
};

// Reads the packages of the savegame at `path` quietly: nothing is shown.
// On success *list is a fresh list that the caller owns (free its entries);
// on failure *list is untouched and nothing is held.
SavegameReadResult ReadSavegame(const char* path, PackageList* list);

// The reader's own words for a failure, as its box shows them after the
// kind: "Error opening file !".
const char* SavegameReadMessage(SavegameReadResult result);

// The kind of every failure the reader reports.
const char kSavegameErrorKind[] = "Error !";

// The text of an error box: "KIND : MESSAGE".
void FormatErrorText(const char* message, const char* kind, char* text, size_t size);

// The whole text of the reader's box for a failure: "Error ! : MESSAGE".
void FormatSavegameError(SavegameReadResult result, char* text, size_t size);

// Puts a list read by ReadSavegame in place of *shown, releasing the old
// one; *list is left empty.
void ReplacePackages(PackageList* shown, PackageList* list);

// The viewer's side of the reader (load_savegame_viewer.cpp, show_error.cpp),
// which works on the viewer's state record:
//
// Reads the savegame at g_state.savegamePath and puts a fresh list of its
// packages in place of g_state.packages. When the file cannot be read or is
// damaged, shows an error box and leaves the list as it was.
void LoadSavegame(void);

// Shows the reader's box for a failure: "Error ! : MESSAGE".
void ShowSavegameError(SavegameReadResult result);

// Shows "KIND : MESSAGE" in a modal box captioned "3D View" owned by the
// viewer's window, and returns when the user has closed it.
void ShowError(const char* message, const char* kind);

#endif
