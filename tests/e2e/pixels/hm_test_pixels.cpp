// hm-test-pixels: the end-to-end checks' pictures, grabbed and counted in
// one small process each time. The checks look at the viewer again and
// again while they wait for it; a general image program spends most of
// each look starting up.
//
//   hm-test-pixels grab WINDOW FILE [REGION]   the window's pixels (an X
//                                              window id, decimal or 0x...),
//                                              cut to REGION if given; FILE
//                                              is PPM when it ends in .ppm,
//                                              PNG otherwise
//   hm-test-pixels pixel FILE X Y              prints "R G B"
//   hm-test-pixels red FILE [REGION]           pure marker red: red above
//                                              85 %, green and blue below 15 %
//   hm-test-pixels colour FILE REGION R G B TOL  within TOL on every channel
//   hm-test-pixels differ FILE FILE REGION STEPS
//                                              pixels where a channel differs
//                                              by more than STEPS
//   hm-test-pixels first FILE REGION R G B     "X Y" of the first pixel of
//                                              exactly that colour, row by row
//   hm-test-pixels crop FILE REGION OUT        REGION of FILE as a picture
//
// REGION is WIDTHxHEIGHT+X+Y, cut to the picture. Counts are printed as
// one number. Exits 1, saying why on stderr, when a window or a file cannot
// be read or a pixel lies outside the picture; 2 on a wrong command line.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_PNM
#include <stb/stb_image.h>

namespace {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // rows top first, 3 bytes a pixel
};

struct Region {
    int x0, y0, x1, y1;  // x1, y1 one past the end
};

int Usage()
{
    std::fprintf(stderr,
                 "usage: hm-test-pixels grab WINDOW FILE [REGION] | pixel FILE X Y |\n"
                 "       red FILE [REGION] | colour FILE REGION R G B TOL |\n"
                 "       differ FILE FILE REGION STEPS | first FILE REGION R G B |\n"
                 "       crop FILE REGION OUT\n");
    return 2;
}

bool ParseInt(const char* text, int* value)
{
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < -1000000 || v > 1000000) {
        return false;
    }
    *value = (int)v;
    return true;
}

// WIDTHxHEIGHT+X+Y, cut to a picture of width x height (it may come out
// empty).
bool ParseRegion(const char* text, int width, int height, Region* region)
{
    int w, h, x, y;
    char tail;
    if (std::sscanf(text, "%dx%d+%d+%d%c", &w, &h, &x, &y, &tail) != 4 || w < 0 || h < 0) {
        return false;
    }
    region->x0 = x < 0 ? 0 : x;
    region->y0 = y < 0 ? 0 : y;
    region->x1 = x + w > width ? width : x + w;
    region->y1 = y + h > height ? height : y + h;
    if (region->x1 < region->x0) region->x1 = region->x0;
    if (region->y1 < region->y0) region->y1 = region->y0;
    return true;
}

Region Whole(const Picture& picture)
{
    return Region{0, 0, picture.width, picture.height};
}

bool ReadPicture(const char* path, Picture* picture)
{
    int channels = 0;
    unsigned char* data = stbi_load(path, &picture->width, &picture->height, &channels, 3);
    if (data == nullptr) {
        std::fprintf(stderr, "hm-test-pixels: cannot read %s (%s)\n", path, stbi_failure_reason());
        return false;
    }
    picture->rgb.assign(data, data + (size_t)picture->width * picture->height * 3);
    stbi_image_free(data);
    return true;
}

const unsigned char* At(const Picture& picture, int x, int y)
{
    return &picture.rgb[((size_t)y * picture.width + x) * 3];
}

// Reads FILE and cuts REGION (WxH+X+Y) to it: 0, or the exit status that
// says why not (1: no picture, 2: a wrong region).
int ReadRegion(const char* file, const char* regionText, Picture* picture, Region* region)
{
    if (!ReadPicture(file, picture)) {
        return 1;
    }
    return ParseRegion(regionText, picture->width, picture->height, region) ? 0 : Usage();
}

// Three channel values from argv[first] on.
bool ParseColour(char** argv, int first, int colour[3])
{
    return ParseInt(argv[first], &colour[0]) && ParseInt(argv[first + 1], &colour[1]) &&
           ParseInt(argv[first + 2], &colour[2]);
}

// Quick to write rather than small: these pictures live for one run.
bool WritePng(const char* path, const unsigned char* rgb, int width, int height)
{
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = false;
    if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        for (int y = 0; y < height; y++) {
            png_write_row(png, rgb + (size_t)y * width * 3);
        }
        png_write_end(png, info);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0 && written;
}

// Written beside the file and renamed over it, so that a check that
// looks at FILE never reads half a picture.
bool WritePicture(const char* path, const Picture& picture, const Region& region)
{
    int w = region.x1 - region.x0, h = region.y1 - region.y0;
    std::vector<unsigned char> cut((size_t)w * h * 3);
    for (int y = 0; y < h; y++) {
        std::memcpy(&cut[(size_t)y * w * 3], At(picture, region.x0, region.y0 + y), (size_t)w * 3);
    }
    std::string temporary = std::string(path) + ".part";
    size_t length = std::strlen(path);
    bool ppm = length >= 4 && std::strcmp(path + length - 4, ".ppm") == 0;
    bool written = false;
    if (ppm) {
        FILE* file = std::fopen(temporary.c_str(), "wb");
        if (file != nullptr) {
            written = std::fprintf(file, "P6\n%d %d\n255\n", w, h) > 0 &&
                      std::fwrite(cut.data(), 1, cut.size(), file) == cut.size();
            written = std::fclose(file) == 0 && written;
        }
    } else {
        written = WritePng(temporary.c_str(), cut.data(), w, h);
    }
    if (!written || std::rename(temporary.c_str(), path) != 0) {
        std::remove(temporary.c_str());
        std::fprintf(stderr, "hm-test-pixels: cannot write %s\n", path);
        return false;
    }
    return true;
}

int g_xError = 0;
int NoteXError(Display*, XErrorEvent* event)
{
    g_xError = event->error_code;
    return 0;
}

int Shift(unsigned long mask)
{
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        shift++;
    }
    return shift;
}

int Grab(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        return Usage();
    }
    char* end = nullptr;
    unsigned long window = std::strtoul(argv[2], &end, 0);
    if (end == argv[2] || *end != '\0') {
        return Usage();
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "hm-test-pixels: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(NoteXError);
    XWindowAttributes attributes;
    XImage* image = nullptr;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.width > 0 &&
        attributes.height > 0) {
        image = XGetImage(display, window, 0, 0, (unsigned)attributes.width,
                          (unsigned)attributes.height, AllPlanes, ZPixmap);
    }
    XSync(display, False);
    if (image == nullptr || g_xError != 0) {
        std::fprintf(stderr, "hm-test-pixels: no picture of window %s\n", argv[2]);
        if (image != nullptr) XDestroyImage(image);
        XCloseDisplay(display);
        return 1;
    }
    Picture picture;
    picture.width = image->width;
    picture.height = image->height;
    picture.rgb.resize((size_t)picture.width * picture.height * 3);
    int shifts[3] = {Shift(image->red_mask), Shift(image->green_mask), Shift(image->blue_mask)};
    unsigned long masks[3] = {image->red_mask, image->green_mask, image->blue_mask};
    unsigned char* out = picture.rgb.data();
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++) {
            unsigned long value = XGetPixel(image, x, y);
            for (int c = 0; c < 3; c++) {
                unsigned long top = masks[c] >> shifts[c];
                unsigned long v = (value & masks[c]) >> shifts[c];
                *out++ = (unsigned char)(top == 255 ? v : (top == 0 ? 0 : v * 255 / top));
            }
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    Region region = Whole(picture);
    if (argc == 5 && !ParseRegion(argv[4], picture.width, picture.height, &region)) {
        return Usage();
    }
    return WritePicture(argv[3], picture, region) ? 0 : 1;
}

int PixelCommand(int argc, char** argv)
{
    int x, y;
    if (argc != 5 || !ParseInt(argv[3], &x) || !ParseInt(argv[4], &y)) {
        return Usage();
    }
    Picture picture;
    if (!ReadPicture(argv[2], &picture)) {
        return 1;
    }
    if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) {
        std::fprintf(stderr, "hm-test-pixels: (%d,%d) lies outside %s\n", x, y, argv[2]);
        return 1;
    }
    const unsigned char* p = At(picture, x, y);
    std::printf("%d %d %d\n", p[0], p[1], p[2]);
    return 0;
}

template <typename Test>
long Count(const Picture& picture, const Region& region, Test test)
{
    long n = 0;
    for (int y = region.y0; y < region.y1; y++) {
        for (int x = region.x0; x < region.x1; x++) {
            n += test(At(picture, x, y)) ? 1 : 0;
        }
    }
    return n;
}

int RedCommand(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        return Usage();
    }
    Picture picture;
    if (!ReadPicture(argv[2], &picture)) {
        return 1;
    }
    Region region = Whole(picture);
    if (argc == 4 && !ParseRegion(argv[3], picture.width, picture.height, &region)) {
        return Usage();
    }
    // Above 85 % and below 15 % of 255.
    std::printf("%ld\n", Count(picture, region, [](const unsigned char* p) {
                    return p[0] * 100 > 85 * 255 && p[1] * 100 < 15 * 255 && p[2] * 100 < 15 * 255;
                }));
    return 0;
}

int ColourCommand(int argc, char** argv)
{
    int want[3], tolerance;
    if (argc != 8 || !ParseColour(argv, 4, want) || !ParseInt(argv[7], &tolerance)) {
        return Usage();
    }
    Picture picture;
    Region region;
    if (int status = ReadRegion(argv[2], argv[3], &picture, &region)) {
        return status;
    }
    std::printf("%ld\n", Count(picture, region, [&](const unsigned char* p) {
                    for (int c = 0; c < 3; c++) {
                        if (std::abs(p[c] - want[c]) > tolerance) return false;
                    }
                    return true;
                }));
    return 0;
}

int DifferCommand(int argc, char** argv)
{
    int steps;
    if (argc != 6 || !ParseInt(argv[5], &steps)) {
        return Usage();
    }
    Picture a, b;
    if (!ReadPicture(argv[2], &a) || !ReadPicture(argv[3], &b)) {
        return 1;
    }
    Region region, regionB;
    if (!ParseRegion(argv[4], a.width, a.height, &region) ||
        !ParseRegion(argv[4], b.width, b.height, &regionB)) {
        return Usage();
    }
    if (region.x1 - region.x0 != regionB.x1 - regionB.x0 ||
        region.y1 - region.y0 != regionB.y1 - regionB.y0) {
        std::fprintf(stderr, "hm-test-pixels: %s and %s differ in size within %s\n", argv[2],
                     argv[3], argv[4]);
        return 1;
    }
    long n = 0;
    for (int y = region.y0; y < region.y1; y++) {
        for (int x = region.x0; x < region.x1; x++) {
            const unsigned char* p = At(a, x, y);
            const unsigned char* q = At(b, x, y);
            for (int c = 0; c < 3; c++) {
                if (std::abs(p[c] - q[c]) > steps) {
                    n++;
                    break;
                }
            }
        }
    }
    std::printf("%ld\n", n);
    return 0;
}

int FirstCommand(int argc, char** argv)
{
    int want[3];
    if (argc != 7 || !ParseColour(argv, 4, want)) {
        return Usage();
    }
    Picture picture;
    Region region;
    if (int status = ReadRegion(argv[2], argv[3], &picture, &region)) {
        return status;
    }
    for (int y = region.y0; y < region.y1; y++) {
        for (int x = region.x0; x < region.x1; x++) {
            const unsigned char* p = At(picture, x, y);
            if (p[0] == want[0] && p[1] == want[1] && p[2] == want[2]) {
                std::printf("%d %d\n", x, y);
                return 0;
            }
        }
    }
    return 1;
}

int CropCommand(int argc, char** argv)
{
    if (argc != 5) {
        return Usage();
    }
    Picture picture;
    Region region;
    if (int status = ReadRegion(argv[2], argv[3], &picture, &region)) {
        return status;
    }
    return WritePicture(argv[4], picture, region) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        return Usage();
    }
    std::string command = argv[1];
    if (command == "grab") return Grab(argc, argv);
    if (command == "pixel") return PixelCommand(argc, argv);
    if (command == "red") return RedCommand(argc, argv);
    if (command == "colour") return ColourCommand(argc, argv);
    if (command == "differ") return DifferCommand(argc, argv);
    if (command == "first") return FirstCommand(argc, argv);
    if (command == "crop") return CropCommand(argc, argv);
    return Usage();
}
