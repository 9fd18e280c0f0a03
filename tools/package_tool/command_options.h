// What each command of hm-package-tool reads from its command line, checked,
// and its help. A parser takes the arguments after the command's name,
// fills its record and prints nothing; on kCommandLineWrong the fault says
// why. The strings in a record point into argv.
#ifndef HM_TOOLS_PACKAGE_TOOL_COMMAND_OPTIONS_H
#define HM_TOOLS_PACKAGE_TOOL_COMMAND_OPTIONS_H

#include "image/import_map.h"
#include "route/route.h"
#include "tools/package_tool/command_line.h"

// list [--format text|csv|json] SAVEGAME
struct ListCommandLine {
    OutputFormat format;
    const char* path;
};
CommandLineResult ParseListCommandLine(int argc, char** argv, ListCommandLine* line,
                                       CommandLineFault* fault);
void PrintListHelp(void);

// diff [--format text|csv|json] OLD NEW
struct DiffCommandLine {
    OutputFormat format;
    const char* paths[2];  // the older and the newer savegame
};
CommandLineResult ParseDiffCommandLine(int argc, char** argv, DiffCommandLine* line,
                                       CommandLineFault* fault);
void PrintDiffHelp(void);

// nearest [--from X,Y] [-n N] [--format text|csv|json] SAVEGAME
struct NearestCommandLine {
    float x;
    float y;
    int count;
    OutputFormat format;
    const char* path;
};
CommandLineResult ParseNearestCommandLine(int argc, char** argv, NearestCommandLine* line,
                                          CommandLineFault* fault);
void PrintNearestHelp(void);

// render [--size WxH] [--zoom Z | --width W] [--pan X,Y | --centre X,Y]
//        [--mode classic|player] [--pin X,Y] [--info] [--route]
//        [--filter all|low|middle|high] [--grid] [--help-box] [--map PICTURE]
//        [--font PICTURE] --out FILE.png SAVEGAME
// The view comes out as the frame takes it: the zoom and pan of the mode
// chosen, within that mode's limits.
struct RenderCommandLine {
    int width;
    int height;
    float zoom;
    float panX;
    float panY;
    int showHelp;
    int player;  // the player's mode's frame, else the classic one
    int hasPin;
    float pinX;
    float pinY;
    int info;   // the information layer
    int route;  // the route from the pin, or the shortest
    int heightFilter;  // a HeightFilter: the heights shown
    int grid;          // the grid also where the frame would not draw it
    const char* fontFile;  // NULL: the viewer's own
    const char* mapFile;
    const char* outPath;
    const char* savegamePath;
};
CommandLineResult ParseRenderCommandLine(int argc, char** argv, RenderCommandLine* line,
                                         CommandLineFault* fault);
void PrintRenderHelp(void);

// image [--ppm OUT] PICTURE, or image --which
struct ImageCommandLine {
    const char* ppmPath;  // NULL: no PPM
    int which;
    const char* path;     // NULL with --which
};
CommandLineResult ParseImageCommandLine(int argc, char** argv, ImageCommandLine* line,
                                        CommandLineFault* fault);
void PrintImageHelp(void);

// map [--world L,B,R,T | --ref PX,PY=WX,WY --ref PX,PY=WX,WY] [--size 2048|4096]
//     [--out FILE.bmp] PICTURE, or map --reset
struct MapCommandLine {
    MapImportRequest request;
    const char* picturePath;  // NULL with --reset
    const char* outPath;      // NULL: the user's own map
    int reset;
};
CommandLineResult ParseMapCommandLine(int argc, char** argv, MapCommandLine* line,
                                      CommandLineFault* fault);
void PrintMapHelp(void);

// route [--from X,Y] [--closed] [--format text|csv|json] SAVEGAME
struct RouteCommandLine {
    OutputFormat format;
    int hasFrom;
    RoutePoint from;
    int closed;
    const char* path;
};
CommandLineResult ParseRouteCommandLine(int argc, char** argv, RouteCommandLine* line,
                                        CommandLineFault* fault);
void PrintRouteHelp(void);

// serve [--port N] [--lan] [--map PICTURE] SAVEGAME
struct ServeCommandLine {
    int port;             // 0: any free port
    int lan;              // every network, with a token
    const char* mapPath;  // NULL: the map the viewer would show
    const char* path;
};
CommandLineResult ParseServeCommandLine(int argc, char** argv, ServeCommandLine* line,
                                        CommandLineFault* fault);
void PrintServeHelp(void);

#endif
