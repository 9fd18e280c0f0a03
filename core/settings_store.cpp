/*
 * Finds the settings file's path in the user's application-data folder, and reads or writes the
 * settings through the text format of settings_file.h. Loading always starts from the start values
 * and parses only a file that fits the text buffer and was read to its last byte. Saving formats
 * the whole record first and touches the file only when that text is complete, with a reason in
 * `why` for each way it can fail.
 */
#include "core/settings_store.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "shell/platform/file_access.h"
#include "shell/platform/win32.h"

static const char kProgramFolder[] = "hm-package-viewer";
static const char kSettingsFile[] = "settings.txt";

int SettingsFilePath(char* path, size_t size, int make)
{
    char folder[MAX_PATH];
    int flags = CSIDL_APPDATA | (make ? CSIDL_FLAG_CREATE : 0);
    if (FAILED(SHGetFolderPathA(NULL, flags, NULL, SHGFP_TYPE_CURRENT, folder))) {
        return 0;
    }
    // '/' separates folders on Windows too, so one spelling serves both.
    char own[MAX_PATH + sizeof kProgramFolder + 1];
    snprintf(own, sizeof own, "%s/%s", folder, kProgramFolder);
    // Only the program's own folder is made here; one that already exists counts as success.
    if (make && !CreateDirectoryA(own, NULL) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return 0;
    }
    int written = snprintf(path, size, "%s/%s", own, kSettingsFile);
    // A result of `size` or more means the path was cut, so 0 is returned rather than a path
    // naming the wrong file.
    return written > 0 && (size_t)written < size;
}

void LoadViewerSettings(ViewerSettings* settings)
{
    // Reset first, so every early return below leaves the start values.
    ResetSettings(settings);
    char path[MAX_PATH + 64];
    if (!SettingsFilePath(path, sizeof path, 0)) {
        return;
    }
    int64_t size = 0;
    FILE* file = OpenFileForReading(path, &size);
    if (file == NULL) {
        return;
    }
    // A settings file is a few hundred bytes; anything longer is not one.
    char text[kSettingsTextSize];
    size_t length = 0;
    // At most 511 bytes are accepted. fread still asks for the whole buffer, so a file that grew
    // after its size was taken gives a length unequal to `size` and is not parsed.
    if (size >= 0 && size < (int64_t)sizeof text) {
        length = fread(text, 1, sizeof text, file);
    }
    fclose(file);
    // An empty file is not parsed. On damaged text ParseSettings itself falls back to the start
    // values.
    if (length > 0 && (int64_t)length == size) {
        ParseSettings(text, length, settings);
    }
}

int SaveViewerSettings(const ViewerSettings* settings, char* why, size_t whySize)
{
    char path[MAX_PATH + 64];
    if (!SettingsFilePath(path, sizeof path, 1)) {
        snprintf(why, whySize, "the folder for your settings could not be found or made");
        return 0;
    }
    char text[kSettingsTextSize];
    size_t length = FormatSettings(settings, text, sizeof text);
    // 0 means a record that would not read back as itself, and `sizeof text` or more means the
    // text was cut.
    if (length == 0 || length >= sizeof text) {
        snprintf(why, whySize, "they cannot be written as text");
        return 0;
    }
    FileWriteResult result = ReplaceFileContents(path, text, length);
    if (result != kFileWritten) {
        snprintf(why, whySize, "%s: %s", path, FileWriteMessage(result));
        return 0;
    }
    return 1;
}
