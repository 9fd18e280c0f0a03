// Where the viewer's command-line texts (usage, version, a wrong option)
// go: standard output or error on Linux, where it is started from a
// terminal; a box on Windows, where a windowed program has no console.
#ifndef HM_PLATFORM_COMMAND_LINE_TEXT_H
#define HM_PLATFORM_COMMAND_LINE_TEXT_H

// Shows `text`; an error goes where errors go (standard error, an error
// box). Returns when the text has been shown.
void ShowCommandLineText(const char* text, int isError);

#endif
