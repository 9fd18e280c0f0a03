// hm-package-tool image [--ppm OUT] PICTURE
// hm-package-tool image --which
//
// Loads a picture through the viewer's own loader and tells what it is and
// whether the viewer can use it as its map or font picture. The loader's
// reports come in the tool's voice: "hm-package-tool: PATH: TEXT". --which
// tells which map and font pictures the viewer would use, found where the
// viewer looks for them.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "image/find_picture.h"
#include "image/load_dib_image.h"
#include "image/user_folder.h"
#include "platform/file_access.h"
#include "tools/package_tool/command_options.h"
#include "tools/package_tool/commands.h"
#include "tools/package_tool/tool_reports.h"

// The font picture is 16 x 16 glyph cells.
static const int kFontCells = 16;

struct PictureInfo {
    int bitCount;
    const char* encoding;
};

static uint32_t Little(const unsigned char* bytes, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; i--) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// Reads the bit count and encoding from the picture's headers; the loader has
// already accepted the file, so the headers are there.
static PictureInfo ReadPictureInfo(const char* path)
{
    PictureInfo info = {0, "unknown"};
    unsigned char bytes[14 + 20];
    int64_t size = 0;
    FILE* file = OpenFileForReading(path, &size);
    if (file == NULL) {
        return info;
    }
    size_t got = fread(bytes, 1, sizeof bytes, file);
    fclose(file);
    size_t start = got >= 2 && bytes[0] == 'B' && bytes[1] == 'M' ? 14 : 0;
    if (got < start + 12) {
        return info;
    }
    uint32_t headerSize = Little(bytes + start, 4);
    if (headerSize == 12) {
        info.bitCount = (int)Little(bytes + start + 10, 2);
        info.encoding = "uncompressed";
        return info;
    }
    if (got < start + 20) {
        return info;
    }
    info.bitCount = (int)Little(bytes + start + 14, 2);
    switch (Little(bytes + start + 16, 4)) {
    case 0:
        info.encoding = "uncompressed";
        break;
    case 1:
        info.encoding = "RLE8";
        break;
    case 2:
        info.encoding = "RLE4";
        break;
    case 3:
        info.encoding = "bit fields";
        break;
    }
    return info;
}

static bool IsPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

// Why the picture cannot be a texture of the viewer, or NULL when it can.
static const char* TextureProblem(const RgbImage* image, char* reason, size_t size)
{
    if (!IsPowerOfTwo(image->width)) {
        snprintf(reason, size, "width %d is not a power of two", image->width);
    } else if (!IsPowerOfTwo(image->height)) {
        snprintf(reason, size, "height %d is not a power of two", image->height);
    } else if (image->width % 4 != 0) {
        snprintf(reason, size, "width %d is not a multiple of 4", image->width);
    } else {
        return NULL;
    }
    return reason;
}

// What the pixels look like to a reader of the font: glyphs are light
// greys on a black ground, so most of a font picture is black, and what is
// not black is grey.
struct PixelMix {
    double dark;       // share of near-black pixels
    double light;      // share of pixels that are not near black
    double greyLight;  // share of the not-black pixels that are grey
};

static PixelMix MixOf(const RgbImage* image)
{
    const int kDark = 24;
    const int kGreySpread = 24;
    size_t pixels = (size_t)image->width * (size_t)image->height;
    size_t dark = 0;
    size_t grey = 0;
    for (size_t i = 0; i < pixels; i++) {
        const unsigned char* p = image->data + 3 * i;
        int high = p[0] > p[1] ? (p[0] > p[2] ? p[0] : p[2]) : (p[1] > p[2] ? p[1] : p[2]);
        int low = p[0] < p[1] ? (p[0] < p[2] ? p[0] : p[2]) : (p[1] < p[2] ? p[1] : p[2]);
        if (high <= kDark) {
            dark++;
        } else if (high - low <= kGreySpread) {
            grey++;
        }
    }
    PixelMix mix = {0.0, 0.0, 0.0};
    if (pixels > 0) {
        mix.dark = (double)dark / (double)pixels;
        mix.light = (double)(pixels - dark) / (double)pixels;
        mix.greyLight = pixels > dark ? (double)grey / (double)(pixels - dark) : 0.0;
    }
    return mix;
}

// Why the picture would not read as glyphs, or NULL when it would.
static const char* FontLookProblem(const RgbImage* image)
{
    PixelMix mix = MixOf(image);
    if (mix.light < 0.01) {
        return "it is all dark, with no glyphs to show";
    }
    if (mix.dark < 0.5 || mix.greyLight < 0.9) {
        return "a font is light glyphs on black, and this picture is mostly other colours";
    }
    return NULL;
}

// Which of the viewer's two pictures this one can stand in for, in words:
// the map is any picture the GL takes as a texture, drawn over the whole
// world; the font must also be 16 x 16 cells of light glyphs on black.
static void PrintRoles(const RgbImage* image)
{
    char reason[128];
    const char* problem = TextureProblem(image, reason, sizeof reason);
    if (problem != NULL) {
        printf("as the map (HMmap.bmp): no, %s\n", problem);
        printf("as the font (font.bmp): no, %s\n", problem);
        return;
    }
    printf("as the map (HMmap.bmp): yes, drawn over the world from -2048 to +2048\n");
    const char* look = NULL;
    if (image->width % kFontCells != 0 || image->height % kFontCells != 0) {
        printf("as the font (font.bmp): no, %d x %d does not divide into %d x %d cells\n",
               image->width, image->height, kFontCells, kFontCells);
    } else if ((look = FontLookProblem(image)) != NULL) {
        printf("as the font (font.bmp): no, %s\n", look);
    } else {
        printf("as the font (font.bmp): yes, %d x %d cells of %d x %d pixels\n", kFontCells,
               kFontCells, image->width / kFontCells, image->height / kFontCells);
    }
}

// A binary PPM, top row first; the picture holds its rows bottom first. It
// is made in memory and the file replaced only when it is complete.
static FileWriteResult WritePpm(const char* path, const RgbImage* image)
{
    char header[64];
    int headerLength = snprintf(header, sizeof header, "P6\n%d %d\n255\n", image->width,
                                image->height);
    size_t rowBytes = (size_t)image->width * 3;
    size_t size = (size_t)headerLength + rowBytes * (size_t)image->height;
    unsigned char* ppm = (unsigned char*)malloc(size);
    if (ppm == NULL) {
        return kFileWriteFailed;
    }
    memcpy(ppm, header, (size_t)headerLength);
    unsigned char* out = ppm + headerLength;
    for (int y = image->height - 1; y >= 0; y--) {
        memcpy(out, image->data + (size_t)y * rowBytes, rowBytes);
        out += rowBytes;
    }
    FileWriteResult result = ReplaceFileContents(path, ppm, size);
    free(ppm);
    return result;
}

// One line for a picture the viewer would use, or a report on standard
// error naming every folder searched; 1 when it was found.
static int PrintPictureInUse(const char* what, const char* fileName)
{
    char found[kPicturePathSize];
    DataFolders folders;
    ProgramPictureFolders(&folders);
    if (!LocatePicture(fileName, &folders, found, sizeof found)) {
        char workingDir[kPicturePathSize];
        DWORD length = GetCurrentDirectoryA(sizeof workingDir, workingDir);
        fprintf(stderr, "hm-package-tool: %s: in none of the folders the viewer looks in: %s",
                fileName, length > 0 && length < sizeof workingDir ? workingDir : ".");
        for (int i = 0; i < folders.count; i++) {
            fprintf(stderr, ", %s", folders.folder[i]);
        }
        fprintf(stderr, "\n");
        return 0;
    }
    char full[kPicturePathSize];
    DWORD length = GetFullPathNameA(found, sizeof full, full, NULL);
    const char* shown = length > 0 && length < sizeof full ? full : found;
    char userFolder[kPicturePathSize];
    size_t userLength = GetUserFolder(userFolder, sizeof userFolder) ? strlen(userFolder) : 0;
    int own = userLength > 0 && strncmp(shown, userFolder, userLength) == 0 &&
              (shown[userLength] == '/' || shown[userLength] == '\\');
    printf("the viewer's %s: %s%s\n", what, shown, own ? " (your own)" : "");
    return 1;
}

static int PrintPicturesInUse(void)
{
    int mapFound = PrintPictureInUse("map", "HMmap.bmp");
    int fontFound = PrintPictureInUse("font", "font.bmp");
    int status = FinishStandardOutput();
    return mapFound && fontFound ? status : 1;
}

int RunImageCommand(int argc, char** argv)
{
    ImageCommandLine line;
    CommandLineFault fault;
    CommandLineResult read = ParseImageCommandLine(argc, argv, &line, &fault);
    if (read != kCommandLineRun) {
        return FinishCommandLine(read, &fault, PrintImageHelp);
    }
    if (line.which) {
        return PrintPicturesInUse();
    }

    const char* path = line.path;
    const char* ppmPath = line.ppmPath;
    if (ppmPath != NULL && IsSameFile(ppmPath, path)) {
        fprintf(stderr, "hm-package-tool: %s: this is the picture read by image; nothing was written\n",
                ppmPath);
        return 1;
    }
    SetReportSubject(path);
    RgbImage* image = LoadDibImage(path);
    SetReportSubject(NULL);
    if (image == NULL) {
        return 1;
    }
    PictureInfo info = ReadPictureInfo(path);
    printf("%s: %d x %d, %d bits per pixel, %s\n", path, image->width, image->height,
           info.bitCount, info.encoding);
    PrintRoles(image);
    int status = 0;
    if (ppmPath != NULL) {
        FileWriteResult written = WritePpm(ppmPath, image);
        if (written != kFileWritten) {
            fprintf(stderr, "hm-package-tool: %s: %s; nothing was written\n", ppmPath,
                    FileWriteMessage(written));
            status = 1;
        }
    }
    FreeRgbImage(image);
    return status;
}
