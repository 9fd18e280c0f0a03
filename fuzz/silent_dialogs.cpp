// The dialog services without output: a fuzzer shows thousands of boxes a
// second, and printing each one would drown what the fuzzer reports.
#include "platform/win32.h"

int MessageBoxA(HWND, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

HWND GetFocus(void)
{
    return NULL;
}
