// hm-package-tool serve [--port N] [--lan] [--map PICTURE] SAVEGAME
//
// Follows a savegame as the viewer does and serves its map to any browser:
// the page, the overlay for a streaming program, the packages as JSON and
// a live stream of their changes. Everything it sends is loaded before it
// starts listening: the page's files from the program's data folder, the
// map picture (encoded once as JPEG), the savegame; afterwards the only
// file it reads is the followed savegame, and it writes none.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "image/find_picture.h"
#include "image/load_dib_image.h"
#include "image/rgb_image.h"
#include "serve/serve_request.h"
#include "platform/win32.h"
#include "tools/package_tool/command_options.h"
#include "tools/package_tool/commands.h"
#include "tools/package_tool/serve_server.h"

#include <stb/stb_image_write.h>

// The map's JPEG: fine lines and small labels stay sharp.
static const int kMapJpegQuality = 88;

// Reads a whole file; 0 when it cannot.
static int ReadWholeFile(const std::string& path, std::string* text)
{
    FILE* file = fopen(path.c_str(), "rb");
    if (file == NULL) {
        return 0;
    }
    text->clear();
    char chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0) {
        text->append(chunk, got);
    }
    int ok = !ferror(file);
    fclose(file);
    return ok;
}

// The folder of the page's files: "web" in the program's data folders (the
// installed share/hm-package-viewer, or beside the executable), never the
// working directory.
static int FindWebFolder(std::string* folder)
{
    char exePath[kPicturePathSize];
    DWORD exeLength = GetModuleFileNameA(NULL, exePath, sizeof exePath);
    if (exeLength == 0 || exeLength >= sizeof exePath) {
        exePath[0] = '\0';
    }
    DataFolders folders;
    MakeDataFolders(exePath, &folders);
    std::string searched;
    for (int i = 0; i < folders.count; i++) {
        std::string candidate = std::string(folders.folder[i]) + folders.separator + "web";
        std::string probe;
        if (ReadWholeFile(candidate + folders.separator + "index.html", &probe)) {
            *folder = candidate;
            return 1;
        }
        searched += "\n  " + candidate;
    }
    fprintf(stderr, "hm-package-tool: serve: the page's files (web/index.html) are in none of:%s\n",
            searched.empty() ? "\n  (no folder: the program's own path is unknown)"
                             : searched.c_str());
    return 0;
}

static int LoadWebFiles(ServeContent* content)
{
    std::string folder;
    if (!FindWebFolder(&folder)) {
        return 0;
    }
    struct Wanted {
        const char* name;
        std::string* into;
    } wanted[2 + kServeFileCount] = {{"/index.html", &content->page},
                                     {"/overlay.html", &content->overlay}};
    for (int i = 0; i < kServeFileCount; i++) {
        wanted[2 + i] = Wanted{kServeFileNames[i], &content->files[i]};
    }
    for (const Wanted& w : wanted) {
        std::string path = folder + w.name;
        if (!ReadWholeFile(path, w.into)) {
            fprintf(stderr, "hm-package-tool: serve: %s: cannot be read\n", path.c_str());
            return 0;
        }
    }
    return 1;
}

static void AppendBytes(void* context, void* data, int size)
{
    ((std::string*)context)->append((const char*)data, (size_t)size);
}

// The map as the viewer would show it (or --map), encoded once as JPEG.
static int LoadMap(const char* mapOption, std::string* jpeg)
{
    char found[kPicturePathSize];
    const char* path = mapOption;
    if (path == NULL) {
        if (!FindPicture("HMmap.bmp", found, sizeof found)) {
            return 0;  // the finder has said where it looked
        }
        path = found;
    }
    RgbImage* image = LoadDibImage(path);
    if (image == NULL) {
        fprintf(stderr, "hm-package-tool: %s: the map picture cannot be loaded\n", path);
        return 0;
    }
    stbi_flip_vertically_on_write(1);  // the picture's rows are bottom first
    jpeg->clear();
    int ok = stbi_write_jpg_to_func(AppendBytes, jpeg, image->width, image->height, 3,
                                    image->data, kMapJpegQuality);
    FreeRgbImage(image);
    if (!ok) {
        fprintf(stderr, "hm-package-tool: %s: the map picture cannot be encoded\n", path);
    }
    return ok;
}

int RunServeCommand(int argc, char** argv)
{
    ServeCommandLine line;
    CommandLineFault fault;
    CommandLineResult read = ParseServeCommandLine(argc, argv, &line, &fault);
    if (read != kCommandLineRun) {
        return FinishCommandLine(read, &fault, PrintServeHelp);
    }
    ServeSetup setup = {line.path, line.port, line.lan};
    ServeContent content;
    if (!LoadWebFiles(&content) || !LoadMap(line.mapPath, &content.map)) {
        return 1;
    }
    return RunServer(&setup, &content);
}
