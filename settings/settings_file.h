// The viewer's settings as the text of its settings file: reading a text
// into a record, and writing a record into a text, either a new one or the
// text the file held, changed only where the values stand. No file is
// touched here; the caller reads and writes the bytes.
//
// The viewer writes this text:
//
//   hm-package-viewer settings 1
//   infoLayer=1
//   pinSet=1
//   pinX=-250.5
//   pinY=1.00000001e-07
//   keepAbove=0
//   playerMode=0
//   lastSavegame=/home/me/My Saves/slot 1.b
//   end
//
// and heightFilter=N (0 to 3) once the player has chosen a filter, window=
// and view= once the player's mode has kept its window and view: keys
// added since are written only when they hold something other than their
// start value, or the text has them already. It reads what a user makes of
// it in an editor:
// - lines may end with "\n" or "\r\n"; a UTF-8 byte order mark is passed
//   over; blank lines and lines whose first non-blank byte is '#' are
//   comments (a '#' after a value is part of the value, as paths hold it);
// - spaces and tabs around the key and the value do not count
//   (`playerMode = 1`); a path that itself starts or ends with one, or with
//   '"', is written between double quotes, and a value between double quotes
//   is read without them;
// - keys this version does not know, and lines that are no setting at all,
//   are passed over and written back where they stood;
// - a key given twice: the last usable value counts;
// - a value that cannot be used (`pinX=nan`, `infoLayer=7`) costs that
//   value only: its field keeps its start value, the rest is read. The pin
//   is three values that belong together: it is placed only when pinSet is
//   1 and both coordinates read, never at a coordinate it had to make up;
// - "end" and the first line are optional. The first line names the program
//   and the format's version, so that another program's file, or a later
//   version's, is not taken for ours; a text without it is taken when its
//   first line that is no comment is a setting (a file written by hand);
// - the viewer ends every line it writes with a newline, so in a text that
//   starts with its first line, a last line without one was cut short: a
//   value on it is passed over. In a text written by hand it is read.
//
// A text is not read at all (the start values, and nothing of it may be
// written over) when it holds a NUL byte (no text; UTF-16 is not read), is
// longer than kSettingsTextMax, or starts with another program's line or a
// later version's.
#ifndef HM_SETTINGS_SETTINGS_FILE_H
#define HM_SETTINGS_SETTINGS_FILE_H

#include <stddef.h>

// The settings the viewer keeps between runs.
struct ViewerSettings {
    int infoLayer;           // the information layer is on
    int pinSet;              // a pin is placed
    float pinX, pinY;        // its world position
    int keepAbove;           // the window stays above others
    int playerMode;          // the player's mode is on
    int heightFilter;        // the heights shown: 0 all, 1 low, 2 middle, 3 high
    // Where the player's mode left its window: the corner, the client
    // size and whether it was maximised; and its view, the world position
    // at the middle and the zoom. Written as "window=X,Y,W,H,M" and
    // "view=X,Y,ZOOM" once kept.
    int windowKept;
    int windowX, windowY, windowWidth, windowHeight, windowMaximised;
    int viewKept;
    float viewX, viewY, viewZoom;
    char lastSavegame[260];  // the savegame followed last, or empty
};

// The largest value of heightFilter.
const int kSettingsHeightFilterLargest = 3;

// The longest text read as settings. The viewer's own text is under 400
// bytes; this leaves room for a user's comments.
const size_t kSettingsTextMax = 16384;

// Room for the text of any record that FormatSettings writes, with its
// terminating NUL.
const size_t kSettingsTextSize = 640;

enum SettingsTextKind {
    kSettingsTextRead,        // read; every setting in it was used
    kSettingsTextPartlyRead,  // read; some values could not be used
    kSettingsTextForeign,     // not read at all: not a settings text of ours
};

// What reading a text found.
struct SettingsTextReport {
    SettingsTextKind kind;
    int passedOver;       // values, and lines that are no setting, not used
    int firstPassedOver;  // the line (from 1) of the first of them; 0: none
    const char* why;      // kSettingsTextForeign: the program's words for why
};

// Start values: every switch off, no pin, the pin at 0,0, no savegame.
void ResetSettings(ViewerSettings* settings);

// Reads `length` bytes of text (no terminator needed) into *out, which
// starts from the start values, and says what it found in *report (which
// may be NULL). A foreign text leaves every field at its start value. A
// pin that is not placed reads as 0,0.
SettingsTextKind ParseSettings(const char* text, size_t length, ViewerSettings* out,
                               SettingsTextReport* report);

// Writes *settings into the text `old` (oldLength bytes; a foreign text
// counts as empty) and the result into `text`, cut to size - 1 bytes and
// always terminated when size > 0, like snprintf; returns the length of the
// whole result, so a result of size or more means it was cut. Every line of
// `old` stays as it stood, with its own line ending, except the last line
// of each known key, which gets the new value after its `key =` as the
// user spelled it. Keys it lacks are added before its "end" line (at its
// end, followed by "end", when it has none); a text without the first line
// gets it. New lines end as the text's first line ends. Switches are
// written as 0 or 1, the pin with nine significant digits, which read back
// as the same floats bit for bit (-0 stays -0), the path as it is. Returns
// 0, with text empty, for a record that would not read back as itself: a
// pin coordinate that is not finite, or a path that holds a newline or
// fills its whole array with no terminating NUL.
size_t MergeSettings(const char* old, size_t oldLength, const ViewerSettings* settings,
                     char* text, size_t size);

// The viewer's own text of *settings: MergeSettings into an empty text.
// kSettingsTextSize always holds it.
size_t FormatSettings(const ViewerSettings* settings, char* text, size_t size);

#endif
