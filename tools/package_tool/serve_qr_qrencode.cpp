// The address as a QR code in the terminal, encoded by libqrencode: two
// rows of modules to a line of text, with upper and lower half blocks, on a
// quiet zone of four modules that a phone's camera needs.
#include <qrencode.h>

#include "tools/package_tool/serve_platform.h"

static const int kQuietZone = 4;

// Whether the module at (x, y) is dark; the quiet zone is light.
static int Dark(const QRcode* code, int x, int y)
{
    if (x < 0 || y < 0 || x >= code->width || y >= code->width) {
        return 0;
    }
    return code->data[y * code->width + x] & 1;
}

int PrintQrCode(FILE* out, const char* text)
{
    QRcode* code = QRcode_encodeString(text, 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (code == NULL) {
        fprintf(out, "(no QR code: the address could not be encoded)\n");
        return 0;
    }
    // Light modules are drawn, dark ones left blank: terminals are mostly
    // light text on a dark ground, and a camera reads the code either way
    // round only when its light modules are the ground.
    for (int y = -kQuietZone; y < code->width + kQuietZone; y += 2) {
        for (int x = -kQuietZone; x < code->width + kQuietZone; x++) {
            int top = !Dark(code, x, y);
            int bottom = !Dark(code, x, y + 1) && y + 1 < code->width + kQuietZone;
            fputs(top && bottom ? "\u2588" : top ? "\u2580" : bottom ? "\u2584" : " ", out);
        }
        fputs("\n", out);
    }
    QRcode_free(code);
    return 1;
}
