// The settings file on disk: read it, move an unreadable one aside, write
// new values into its own text. Loading and saving read the file through the
// same steps (ReadSettingsFile), so what a save writes over is exactly what a
// load would have read.
#include "settings/settings_store.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "platform/file_access.h"
#include "platform/win32.h"

// Joined to the user's application-data folder; the size of `own` below leaves room for this name
// plus the slash.
static const char kProgramFolder[] = "hm-package-viewer";
static const char kSettingsFile[] = "settings.txt";
// Load and save both pass this suffix to KeepFileAside, so a file set aside by either gets the
// same kind of name.
static const char kKeptSuffix[] = "unreadable";

// Returns 1 only when the whole path fit into `path`; snprintf counts the characters it wanted
// without the terminator, so with size 10 and a 10-character path, written is 10, not below 10,
// and the result is 0.
int SettingsFilePath(char* path, size_t size, int make)
{
    char folder[MAX_PATH];
    // The create flag is added only with `make`, so a load never makes the application-data
    // folder, while a save may.
    int flags = CSIDL_APPDATA | (make ? CSIDL_FLAG_CREATE : 0);
    if (FAILED(SHGetFolderPathA(NULL, flags, NULL, SHGFP_TYPE_CURRENT, folder))) {
        return 0;
    }
    // '/' separates folders on Windows too, so one spelling serves both.
    char own[MAX_PATH + sizeof kProgramFolder + 1];
    snprintf(own, sizeof own, "%s/%s", folder, kProgramFolder);
    // A folder that is already there counts as success: CreateDirectoryA fails for it, but with
    // ERROR_ALREADY_EXISTS.
    if (make && !CreateDirectoryA(own, NULL) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return 0;
    }
    int written = snprintf(path, size, "%s/%s", own, kSettingsFile);
    return written > 0 && (size_t)written < size;
}

// The settings file as found: its text when it could be read.
enum FileState {
    kFileMissing,
    kFileFolder,      // something that is no file stands in its place
    kFileText,        // read; the text may still be foreign
    kFileNotRead,     // there, but it could not be read
};

// Filled by ReadSettingsFile; LoadViewerSettings and SaveViewerSettings both decide from it what
// to do with the file.
struct SettingsFileRead {
    FileState state;
    int readOnly;
    char text[kSettingsTextMax + 1];  // one byte more tells a longer file
    size_t length;
    const char* why;  // kFileNotRead, and foreign text: why it is not read
};

static void ReadSettingsFile(const char* path, SettingsFileRead* read)
{
    // Every field is reset first, because each early return leaves the rest as they are and
    // callers read readOnly and why whatever branch was taken.
    read->state = kFileMissing;
    read->readOnly = 0;
    read->length = 0;
    read->why = NULL;
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Any failure of the attribute query, not only a file that is not there, leaves kFileMissing.
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) {
        return;
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        read->state = kFileFolder;
        read->why = "it is a folder";
        return;
    }
    // Taken before the open, so a read-only file that then cannot be opened or read still reports
    // readOnly.
    read->readOnly = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    read->state = kFileNotRead;
    int64_t size = 0;
    FILE* file = OpenFileForReading(path, &size);
    if (file == NULL) {
        read->why = "it cannot be opened";
        return;
    }
    // A longer file is not read beyond what tells that it is longer.
    size_t wanted = size < (int64_t)sizeof read->text ? (size_t)size : sizeof read->text;
    read->length = fread(read->text, 1, wanted, file);
    int failed = ferror(file);
    fclose(file);
    // A short read, such as a file that shrank after its size was taken, counts as not read.
    if (failed || read->length != wanted) {
        read->why = "it cannot be read";
        return;
    }
    read->state = kFileText;
}

SettingsFound LoadViewerSettings(ViewerSettings* settings, SettingsLoad* load)
{
    // Lets callers pass NULL while the steps below still fill a record.
    SettingsLoad own;
    if (load == NULL) {
        load = &own;
    }
    memset(load, 0, sizeof *load);
    load->found = kSettingsNone;
    // Done before any return, so *settings holds start values on every path, including a missing
    // path.
    ResetSettings(settings);
    if (!SettingsFilePath(load->path, sizeof load->path, 0)) {
        return load->found;
    }
    SettingsFileRead file;
    SettingsFileRead* read = &file;
    ReadSettingsFile(load->path, read);
    SettingsTextReport report;
    memset(&report, 0, sizeof report);
    // The report starts as foreign with the reader's reason, so when nothing is parsed, the choice
    // below falls to the folder or set-aside branches with that reason.
    report.kind = kSettingsTextForeign;
    report.why = read->why;
    if (read->state == kFileText) {
        ParseSettings(read->text, read->length, settings, &report);
    }
    load->why = report.why;
    load->passedOver = report.passedOver;
    load->firstPassedOver = report.firstPassedOver;
    // The order matters: a missing file comes first, and read-only comes before the parse result,
    // so a read-only file is never moved aside, however it read.
    if (read->state == kFileMissing) {
        load->found = kSettingsNone;
    } else if (read->readOnly) {
        load->found = kSettingsReadOnly;
    } else if (report.kind == kSettingsTextRead) {
        load->found = kSettingsRead;
    } else if (report.kind == kSettingsTextPartlyRead) {
        load->found = kSettingsPartlyRead;
    } else if (read->state == kFileFolder) {
        load->found = kSettingsUnreadable;
        load->notKept = "a folder stays where it is";
    } else {
        // What is left is writable text that is foreign or could not be read; it is moved aside
        // now, before any save can write in its place.
        FileWriteResult kept = KeepFileAside(load->path, kKeptSuffix, load->keptAs,
                                             sizeof load->keptAs);
        load->found = kept == kFileWritten ? kSettingsKeptAside : kSettingsUnreadable;
        load->notKept = kept == kFileWritten ? NULL : FileWriteMessage(kept);
    }
    return load->found;
}

void SettingsLoadMessage(const SettingsLoad* load, char* text, size_t size)
{
    switch (load->found) {
    case kSettingsNone:
    case kSettingsRead:
        snprintf(text, size, "%s", "");
        return;
    case kSettingsPartlyRead:
        snprintf(text, size,
                 "%d of your settings in %s could not be used (the first on line %d); "
                 "they keep their start values, the rest is read.",
                 load->passedOver, load->path, load->firstPassedOver);
        return;
    case kSettingsKeptAside:
        snprintf(text, size,
                 "Your settings file %s could not be read (%s). It is kept as %s; "
                 "the viewer starts with its start values.",
                 load->path, load->why, load->keptAs);
        return;
    case kSettingsUnreadable:
        snprintf(text, size,
                 "Your settings file %s could not be read (%s) nor be kept aside (%s). "
                 "The viewer starts with its start values and leaves the file as it is.",
                 load->path, load->why, load->notKept);
        return;
    case kSettingsReadOnly:
        // A reason here means the read-only file's text was not used at all.
        if (load->why != NULL) {
            snprintf(text, size,
                     "Your settings file %s is read-only and could not be read (%s). "
                     "The viewer starts with its start values and changes nothing in it.",
                     load->path, load->why);
        } else if (load->passedOver > 0) {
            snprintf(text, size,
                     "Your settings file %s is read-only: the viewer reads it and changes "
                     "nothing in it. %d of the settings in it could not be used (the first "
                     "on line %d); they keep their start values.",
                     load->path, load->passedOver, load->firstPassedOver);
        } else {
            snprintf(text, size,
                     "Your settings file %s is read-only: the viewer reads it and changes "
                     "nothing in it.",
                     load->path);
        }
        return;
    }
}

SettingsSaved SaveViewerSettings(const ViewerSettings* settings, char* why, size_t whySize)
{
    // A reason that starts empty is what a plain kSettingsSaved returns.
    snprintf(why, whySize, "%s", "");
    char path[kSettingsPathSize];
    // With make set, a save creates the program's folder when it is missing.
    if (!SettingsFilePath(path, sizeof path, 1)) {
        snprintf(why, whySize, "the folder for your settings could not be found or made");
        return kSettingsNotSaved;
    }
    SettingsFileRead file;
    SettingsFileRead* read = &file;
    ReadSettingsFile(path, read);
    if (read->state == kFileFolder) {
        snprintf(why, whySize, "%s: %s", path, FileWriteMessage(kFileNotRegular));
        return kSettingsNotSaved;
    }
    // Checked even when the file reads well: a read-only file is never written.
    if (read->readOnly) {
        snprintf(why, whySize, "%s: %s", path, FileWriteMessage(kFileReadOnly));
        return kSettingsNotSaved;
    }
    const char* old = NULL;
    size_t oldLength = 0;
    SettingsSaved saved = kSettingsSaved;
    char keptAs[kSettingsPathSize] = "";
    ViewerSettings inFile;
    SettingsTextReport report;
    // The parse fills a scratch inFile only to judge whether the text is foreign; the text itself
    // becomes the base the new values are merged into.
    if (read->state == kFileText &&
        ParseSettings(read->text, read->length, &inFile, &report) != kSettingsTextForeign) {
        old = read->text;
        oldLength = read->length;
    } else if (read->state != kFileMissing) {
        // report.why is meaningful only when the parse ran, which is when the state is kFileText.
        const char* notRead = read->state == kFileText ? report.why : read->why;
        FileWriteResult kept = KeepFileAside(path, kKeptSuffix, keptAs, sizeof keptAs);
        if (kept != kFileWritten) {
            snprintf(why, whySize, "%s could not be read (%s) nor be kept aside (%s)", path,
                     notRead, FileWriteMessage(kept));
            return kSettingsNotSaved;
        }
        saved = kSettingsSavedKeptAside;
        snprintf(why, whySize, "%s could not be read (%s); it is kept as %s", path, notRead,
                 keptAs);
    }
    // The first call passes no buffer and only measures; the second, below, writes into the
    // buffer.
    size_t length = MergeSettings(old, oldLength, settings, NULL, 0);
    if (length == 0) {
        snprintf(why, whySize, "they cannot be written as text");
        return kSettingsNotSaved;
    }
    // A file longer than this would not be read back.
    if (length > kSettingsTextMax) {
        snprintf(why, whySize, "%s would grow longer than a settings file may be", path);
        return kSettingsNotSaved;
    }
    char text[kSettingsTextMax + 1];
    // The length was checked against kSettingsTextMax, so the merge fits into this buffer of one
    // byte more.
    MergeSettings(old, oldLength, settings, text, sizeof text);
    FileWriteResult result = ReplaceFileContents(path, text, length);
    if (result != kFileWritten) {
        // keptAs is non-empty only after a file was moved aside, so a failed write still tells
        // where that file went.
        snprintf(why, whySize, "%s: %s%s%s", path, FileWriteMessage(result),
                 keptAs[0] != '\0' ? "; the file that could not be read is kept as " : "",
                 keptAs);
        return kSettingsNotSaved;
    }
    return saved;
}

