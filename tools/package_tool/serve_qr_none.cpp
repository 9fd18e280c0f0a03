// The Windows build has no QR encoder: Debian builds libqrencode for Linux
// only, and the console shows the address to type instead.
#include "tools/package_tool/serve_platform.h"

int PrintQrCode(FILE* out, const char*)
{
    fprintf(out, "(this build draws no QR code: type the address into the phone's browser)\n");
    return 0;
}
