// The viewer's settings as the text of its settings file: writing a record
// as text and reading it back. No file is touched here; the caller reads and
// writes the bytes.
//
// The text is a line naming the program and the format's version, one
// key=value line per field, and a last line "end":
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
// Every line ends with "\n", the last one too. A settings file is taken whole
// or not at all: a text that is damaged in any way (cut short anywhere, an
// unknown version, a value that does not read, a key given twice, a byte
// after "end") gives the start values for every field, never a mix. Keys
// this version does not know are passed over, so a later version can add
// some; a key that is missing keeps its start value.
#ifndef HM_CORE_SETTINGS_FILE_H
#define HM_CORE_SETTINGS_FILE_H

#include <stddef.h>

// The settings the viewer keeps between runs.
struct ViewerSettings {
    int infoLayer;           // the information layer is on
    int pinSet;              // a pin is placed
    float pinX, pinY;        // its world position
    int keepAbove;           // the window stays above others
    int playerMode;          // the player's mode is on
    char lastSavegame[260];  // the savegame followed last, or empty
};

// Room for the text of any record that FormatSettings writes, with its
// terminating NUL.
const size_t kSettingsTextSize = 512;

// Start values: every switch off, no pin, the pin at 0,0, no savegame.
void ResetSettings(ViewerSettings* settings);

// Writes the text of *settings into text, cut to size - 1 bytes and always
// terminated when size > 0, and returns the length of the whole text (so a
// result of size or more means it was cut; kSettingsTextSize always holds
// it; a cut text never reads back, as its "end" is missing). Switches are
// written as 0 or 1, the pin with nine significant digits, which read back
// as the same floats bit for bit (-0 stays -0), the path as it is. Returns
// 0, with text empty, for a record that would not read back as itself: a
// pin coordinate that is not finite, or a path that holds a newline or
// fills its whole array with no terminating NUL.
size_t FormatSettings(const ViewerSettings* settings, char* text, size_t size);

// Reads `length` bytes of text (no terminator needed; a NUL inside is
// damage). Returns 1 with *out holding what the text says, or 0 with *out
// at its start values when the text is damaged. The pin's numbers are read
// in the form FormatSettings writes (an optional minus sign, digits, an
// optional fraction and exponent) and must be finite; switches are 0 or 1;
// the path may hold any byte but newline and NUL and must fit its array.
int ParseSettings(const char* text, size_t length, ViewerSettings* out);

#endif
