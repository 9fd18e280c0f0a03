// hm-make-icons OUTDIR ICON_NAME RESOURCE.cpp: draws the viewer's icon, a
// map tile with a red marker pin, and writes it in every form the program
// needs:
//   OUTDIR/hicolor/NxN/apps/ICON_NAME.png  the desktop's icon theme, at 16,
//                                          32, 48, 64, 128 and 256 pixels;
//   OUTDIR/hm-package-viewer.ico           the Windows build's icon resource
//                                          (BMP entries up to 128 pixels, a
//                                          PNG entry at 256, as Windows
//                                          expects);
//   RESOURCE.cpp                           the 64-pixel icon as the Linux
//                                          layer's icon resource IDI_VIEWER.
// Every size is drawn from the same shapes with 4 x 4 samples per pixel, so
// small sizes stay clean instead of being scaled down from a large one.
#include <errno.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "platform/file_access.h"

namespace {

const int kSizes[] = {16, 32, 48, 64, 128, 256};
const int kResourceSize = 64;
const int kSamples = 4;  // per axis

struct Rgba {
    float r, g, b, a;  // straight (not premultiplied), 0..1
};

// The icon in unit coordinates: x to the right, y downwards, 0..1.
struct Shape {
    float x, y;
};

// A rounded square: the map tile.
bool InRoundedSquare(Shape p, float inset, float radius)
{
    float lo = inset;
    float hi = 1.0f - inset;
    if (p.x < lo || p.x > hi || p.y < lo || p.y > hi) {
        return false;
    }
    float cx = fminf(fmaxf(p.x, lo + radius), hi - radius);
    float cy = fminf(fmaxf(p.y, lo + radius), hi - radius);
    float dx = p.x - cx;
    float dy = p.y - cy;
    return dx * dx + dy * dy <= radius * radius;
}

// A marker pin: a round head of radius r at (cx, cy) and a point 2r below
// its centre, whose sides touch the head (at 60 degrees from the axis).
bool InPin(Shape p, float cx, float cy, float r)
{
    float dx = p.x - cx;
    float dy = p.y - cy;
    if (dx * dx + dy * dy <= r * r) {
        return true;
    }
    float top = cy + 0.5f * r;
    float tip = cy + 2.0f * r;
    if (p.y < top || p.y > tip) {
        return false;
    }
    float halfWidth = 0.8660254f * r * (tip - p.y) / (tip - top);
    return fabsf(dx) <= halfWidth;
}

// The ground's colour: two muted greens with a river of blue-grey.
Rgba Ground(Shape p, bool small)
{
    float t = p.y;
    Rgba c = {(118 - 24 * t) / 255.0f, (146 - 22 * t) / 255.0f, (92 - 14 * t) / 255.0f, 1};
    float river = 0.72f + 0.08f * sinf(p.x * 6.2f) - 0.25f * p.x;
    if (!small && fabsf(p.y - river) < 0.045f) {
        c = {78 / 255.0f, 118 / 255.0f, 150 / 255.0f, 1};
    }
    return c;
}

Rgba Over(Rgba top, Rgba bottom)
{
    float a = top.a + bottom.a * (1 - top.a);
    if (a <= 0) {
        return {0, 0, 0, 0};
    }
    return {(top.r * top.a + bottom.r * bottom.a * (1 - top.a)) / a,
            (top.g * top.a + bottom.g * bottom.a * (1 - top.a)) / a,
            (top.b * top.a + bottom.b * bottom.a * (1 - top.a)) / a, a};
}

// The colour of one sample point.
Rgba Sample(Shape p, int size)
{
    bool small = size < 32;
    const float inset = 0.06f;
    const float radius = 0.16f;
    const float border = small ? 1.0f / size : 1.5f / size + 0.01f;
    Rgba c = {0, 0, 0, 0};
    if (InRoundedSquare(p, inset, radius)) {
        c = {46 / 255.0f, 62 / 255.0f, 40 / 255.0f, 1};  // the tile's edge
        if (InRoundedSquare(p, inset + border, radius - border)) {
            c = Ground(p, small);
            // Grid lines at thirds, as on the viewer's map.
            float lineHalf = fmaxf(0.5f / size, 0.008f);
            for (float g : {1.0f / 3.0f, 2.0f / 3.0f}) {
                if (!small && (fabsf(p.x - g) < lineHalf || fabsf(p.y - g) < lineHalf)) {
                    c = Over({0.95f, 0.96f, 0.92f, 0.45f}, c);
                }
            }
        }
    }
    // The marker: a white rim, the red pin, a white dot in its head.
    const float cx = 0.6f;
    const float cy = 0.36f;
    const float r = 0.2f;
    const float rim = fmaxf(1.2f / size, 0.035f);
    if (InPin(p, cx, cy, r + rim)) {
        c = Over({1, 1, 1, 1}, c);
    }
    if (InPin(p, cx, cy, r)) {
        c = Over({214 / 255.0f, 28 / 255.0f, 28 / 255.0f, 1}, c);
        float dx = p.x - cx;
        float dy = p.y - cy;
        float dot = r * 0.38f;
        if (dx * dx + dy * dy <= dot * dot) {
            c = Over({1, 1, 1, 1}, c);
        }
    }
    return c;
}

// size * size straight RGBA pixels, the top row first.
std::vector<uint8_t> DrawIcon(int size)
{
    std::vector<uint8_t> rgba((size_t)size * size * 4);
    for (int y = 0; y < size; y++) {
        for (int x = 0; x < size; x++) {
            float r = 0, g = 0, b = 0, a = 0;  // premultiplied sums
            for (int sy = 0; sy < kSamples; sy++) {
                for (int sx = 0; sx < kSamples; sx++) {
                    Shape p = {(x + (sx + 0.5f) / kSamples) / size,
                               (y + (sy + 0.5f) / kSamples) / size};
                    Rgba c = Sample(p, size);
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            uint8_t* px = &rgba[((size_t)y * size + x) * 4];
            px[0] = a > 0 ? (uint8_t)lroundf(255 * r / a) : 0;
            px[1] = a > 0 ? (uint8_t)lroundf(255 * g / a) : 0;
            px[2] = a > 0 ? (uint8_t)lroundf(255 * b / a) : 0;
            px[3] = (uint8_t)lroundf(255 * a / (kSamples * kSamples));
        }
    }
    return rgba;
}

void AppendBytes(void* context, void* data, int size)
{
    std::vector<uint8_t>* out = (std::vector<uint8_t>*)context;
    out->insert(out->end(), (uint8_t*)data, (uint8_t*)data + size);
}

std::vector<uint8_t> EncodePng(const std::vector<uint8_t>& rgba, int size)
{
    std::vector<uint8_t> png;
    stbi_write_png_to_func(AppendBytes, &png, size, size, 4, rgba.data(), size * 4);
    return png;
}

void Put16(std::vector<uint8_t>* out, uint32_t v)
{
    out->push_back((uint8_t)v);
    out->push_back((uint8_t)(v >> 8));
}

void Put32(std::vector<uint8_t>* out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// An icon entry as a DIB: the 40-byte header with twice the height (colour
// rows, then the mask's), 32-bit blue-green-red-alpha rows bottom-up, and the
// 1-bit mask (set where the pixel is fully transparent), rows padded to 4
// bytes.
std::vector<uint8_t> EncodeIconDib(const std::vector<uint8_t>& rgba, int size)
{
    std::vector<uint8_t> dib;
    Put32(&dib, 40);
    Put32(&dib, (uint32_t)size);
    Put32(&dib, (uint32_t)size * 2);
    Put16(&dib, 1);
    Put16(&dib, 32);
    for (int i = 0; i < 6; i++) {
        Put32(&dib, 0);
    }
    for (int y = size - 1; y >= 0; y--) {
        for (int x = 0; x < size; x++) {
            const uint8_t* px = &rgba[((size_t)y * size + x) * 4];
            dib.push_back(px[2]);
            dib.push_back(px[1]);
            dib.push_back(px[0]);
            dib.push_back(px[3]);
        }
    }
    int maskRow = ((size + 31) / 32) * 4;
    for (int y = size - 1; y >= 0; y--) {
        std::vector<uint8_t> row((size_t)maskRow, 0);
        for (int x = 0; x < size; x++) {
            if (rgba[((size_t)y * size + x) * 4 + 3] == 0) {
                row[(size_t)x / 8] |= (uint8_t)(0x80 >> (x % 8));
            }
        }
        dib.insert(dib.end(), row.begin(), row.end());
    }
    return dib;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return ReplaceFileContents(path.c_str(), bytes.data(), bytes.size()) == kFileWritten;
}

bool MakeFolders(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); i++) {
        if (i == path.size() || path[i] == '/') {
            std::string part = path.substr(0, i);
            if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    return true;
}

bool WriteIco(const std::string& path, const std::vector<std::vector<uint8_t>>& images)
{
    std::vector<uint8_t> entries[sizeof kSizes / sizeof kSizes[0]];
    const int count = (int)(sizeof kSizes / sizeof kSizes[0]);
    for (int i = 0; i < count; i++) {
        entries[i] = kSizes[i] >= 256 ? EncodePng(images[i], kSizes[i])
                                      : EncodeIconDib(images[i], kSizes[i]);
    }
    std::vector<uint8_t> ico;
    Put16(&ico, 0);
    Put16(&ico, 1);  // an icon, not a cursor
    Put16(&ico, (uint32_t)count);
    uint32_t offset = 6 + 16 * (uint32_t)count;
    for (int i = 0; i < count; i++) {
        ico.push_back((uint8_t)(kSizes[i] >= 256 ? 0 : kSizes[i]));  // 0 stands for 256
        ico.push_back((uint8_t)(kSizes[i] >= 256 ? 0 : kSizes[i]));
        ico.push_back(0);  // no palette
        ico.push_back(0);
        Put16(&ico, 1);   // planes
        Put16(&ico, 32);  // bits per pixel
        Put32(&ico, (uint32_t)entries[i].size());
        Put32(&ico, offset);
        offset += (uint32_t)entries[i].size();
    }
    for (int i = 0; i < count; i++) {
        ico.insert(ico.end(), entries[i].begin(), entries[i].end());
    }
    return WriteFile(path, ico);
}

bool WriteResourceSource(const std::string& path, const std::vector<uint8_t>& rgba, int size)
{
    std::string text =
        "// Made by hm-make-icons at build time: the viewer's icon as an icon\n"
        "// resource of the Linux layer, as a resource compiler binds it in on Windows.\n"
        "#include \"app/viewer_resources.h\"\n"
        "#include \"platform/sdl/icon_resources.h\"\n"
        "\n"
        "static const unsigned char kViewerIcon[] = {";
    char number[16];
    for (size_t i = 0; i < rgba.size(); i++) {
        snprintf(number, sizeof number, "%s%u,", i % 16 == 0 ? "\n    " : " ", rgba[i]);
        text += number;
    }
    char table[256];
    snprintf(table, sizeof table,
             "\n};\n\nextern const IconResource g_iconResources[] = {\n"
             "    {IDI_VIEWER, %d, %d, kViewerIcon},\n"
             "    {0, 0, 0, 0},\n};\n",
             size, size);
    text += table;
    return WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: hm-make-icons OUTDIR ICON_NAME RESOURCE.cpp\n");
        return 2;
    }
    std::string outDir = argv[1];
    std::string name = argv[2];
    std::vector<std::vector<uint8_t>> images;
    for (int size : kSizes) {
        images.push_back(DrawIcon(size));
        std::string dir = outDir + "/hicolor/" + std::to_string(size) + "x" +
                          std::to_string(size) + "/apps";
        std::string file = dir + "/" + name + ".png";
        if (!MakeFolders(dir) || !WriteFile(file, EncodePng(images.back(), size))) {
            fprintf(stderr, "hm-make-icons: cannot write %s\n", file.c_str());
            return 1;
        }
        if (size == kResourceSize && !WriteResourceSource(argv[3], images.back(), size)) {
            fprintf(stderr, "hm-make-icons: cannot write %s\n", argv[3]);
            return 1;
        }
    }
    std::string ico = outDir + "/hm-package-viewer.ico";
    if (!WriteIco(ico, images)) {
        fprintf(stderr, "hm-make-icons: cannot write %s\n", ico.c_str());
        return 1;
    }
    return 0;
}
