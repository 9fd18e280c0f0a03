// The viewer's settings file: "settings.txt" in the user's own folder for
// the program's settings (Linux: $XDG_CONFIG_HOME/hm-package-viewer/,
// Windows: %APPDATA%\hm-package-viewer\).
//
// Nothing the user wrote into it is lost. Saving reads the file again and
// writes the new values into its own text (settings_file.h), so comments,
// unknown lines and edits made while the viewer runs are kept; the viewer's
// state keeps nothing for it. A file that cannot be read at all is first
// moved aside to "settings.txt.unreadable" (or, when that name is taken,
// "settings.txt.unreadable-2", "-3", ... up to -99; an earlier kept file is
// never replaced), and when it cannot be moved, nothing is written over
// it. A file marked read-only (no write permission for anyone; on Windows
// the read-only attribute) is read and never written, whoever runs the
// viewer; a folder that refuses the write is refused by the system, and the
// save says so. A write keeps the file's permissions.
#ifndef HM_SETTINGS_SETTINGS_STORE_H
#define HM_SETTINGS_SETTINGS_STORE_H

#include <stddef.h>

#include "settings/settings_file.h"

// Room for the settings file's path and the name it is kept as.
const size_t kSettingsPathSize = 320;

enum SettingsFound {
    kSettingsNone,        // no file (or no folder for it): the start values
    kSettingsRead,        // read whole
    kSettingsPartlyRead,  // read; some values could not be used and keep
                          // their start values
    kSettingsKeptAside,   // could not be read at all; moved to keptAs, start
                          // values; the next save writes a new file
    kSettingsUnreadable,  // could not be read at all nor moved aside: start
                          // values, and the file is never written
    kSettingsReadOnly,    // marked read-only: read as far as it goes (see
                          // passedOver), never written
};

// What LoadViewerSettings found, with what its words need.
struct SettingsLoad {
    SettingsFound found;
    int passedOver;                // values not used (partly read, read-only)
    int firstPassedOver;           // the line of the first of them
    const char* why;               // unreadable, kept aside: why it is not read
    const char* notKept;           // unreadable: why it could not be moved aside
    char path[kSettingsPathSize];  // the settings file
    char keptAs[kSettingsPathSize];  // kept aside: the name it has now
};

// The file's path; 0 when the user's folder is not known. With `make`, the
// folder is made when it is missing.
int SettingsFilePath(char* path, size_t size, int make);

// Reads the settings into *settings (start values for whatever is not read)
// and says what it found, also in *load when load is not NULL. An
// unreadable file is moved aside here, before anything can be written in
// its place. Never shows anything.
SettingsFound LoadViewerSettings(ViewerSettings* settings, SettingsLoad* load);

// The program's words for what a load found, for the user, once: empty for
// kSettingsNone and kSettingsRead, which need none.
void SettingsLoadMessage(const SettingsLoad* load, char* text, size_t size);

enum SettingsSaved {
    kSettingsNotSaved = 0,    // not written; `why` says why, the file is as it was
    kSettingsSaved = 1,       // written
    kSettingsSavedKeptAside,  // written, after an unreadable file found in its
                              // place was kept aside; `why` names where
};

// Writes the settings into the file as described above. Read-only, a file
// that cannot be kept aside, or a failed write: kSettingsNotSaved with the
// reason in `why`, the file as it was.
SettingsSaved SaveViewerSettings(const ViewerSettings* settings, char* why, size_t whySize);

#endif
