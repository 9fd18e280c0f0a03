// The command-line texts on Windows: a windowed program has no console to
// print to, so the text is shown in a box.
#include "platform/command_line_text.h"

#include "platform/win32.h"

void ShowCommandLineText(const char* text, int isError)
{
    MessageBoxA(NULL, text, "hm-package-viewer",
                MB_OK | (isError ? MB_ICONERROR : MB_ICONINFORMATION));
}
