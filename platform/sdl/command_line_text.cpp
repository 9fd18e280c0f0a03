// The command-line texts on Linux: printed for the terminal that started the
// viewer.
#include <stdio.h>

#include "platform/command_line_text.h"

void ShowCommandLineText(const char* text, int isError)
{
    FILE* stream = isError ? stderr : stdout;
    fputs(text, stream);
    fflush(stream);
}
