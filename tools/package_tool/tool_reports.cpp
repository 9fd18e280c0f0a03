// The dialog services of the tool: no window is ever shown, nothing waits,
// and every report speaks with the tool's voice.
//
// Implements: MessageBoxA and GetFocus (on Windows their Hm names, through
// win32_dialogs.h) for the viewer's code that the tool links.
#include <stdio.h>
#include <string.h>

#include "platform/win32.h"
#include "tools/package_tool/tool_reports.h"

namespace {

struct ReportState {
    const char* subject;
};

ReportState g_reports = {NULL};

}  // namespace

void SetReportSubject(const char* subject)
{
    g_reports.subject = subject;
}

// The caption is the viewer's box's own ("Error"); the tool's prefix takes
// its place. A text's own closing newlines are dropped, one is added.
int MessageBoxA(HWND, LPCSTR lpText, LPCSTR, UINT)
{
    const char* text = lpText != NULL ? lpText : "";
    size_t length = strlen(text);
    while (length > 0 && text[length - 1] == '\n') {
        length--;
    }
    if (g_reports.subject != NULL) {
        fprintf(stderr, "hm-package-tool: %s: %.*s\n", g_reports.subject, (int)length, text);
    } else {
        fprintf(stderr, "hm-package-tool: %.*s\n", (int)length, text);
    }
    fflush(stderr);
    return IDOK;
}

HWND GetFocus(void)
{
    return NULL;
}
