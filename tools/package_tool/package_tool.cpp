// hm-package-tool: the viewer's companion on the command line. The help,
// and the command named.
#include <stdio.h>
#include <string.h>

#include "tools/package_tool/commands.h"

// The caller picks the stream: standard error when no command is given, standard output when help
// is asked for.
static void PrintHelp(FILE* out)
{
    fprintf(out,
            "usage: hm-package-tool COMMAND [OPTIONS] FILE...\n"
            "\n"
            "Commands:\n"
            "  list [--format text|csv|json] SAVEGAME\n"
            "      print the packages still lying in a savegame\n"
            "  diff [--format text|csv|json] OLD NEW\n"
            "      print the packages collected between two savegames, and any new ones\n"
            "  nearest [--from X,Y] [-n N] [--format text|csv|json] SAVEGAME\n"
            "      print the packages nearest to a point, with distance and direction\n"
            "  render [--size WxH] [--zoom Z | --width W] [--pan X,Y | --centre X,Y]\n"
            "         [--mode classic|player] [--pin X,Y] [--info] [--route]\n"
            "         [--filter all|low|middle|high] [--grid] [--help-box] [--map PICTURE]\n"
            "         [--font PICTURE] --out FILE.png SAVEGAME\n"
            "      draw the viewer's picture of a savegame into a PNG, without a display\n"
            "  image [--ppm OUT] PICTURE\n"
            "      check a BMP picture as the viewer would load it\n"
            "  image --which\n"
            "      print which map and font pictures the viewer would use\n"
            "  map [--world LEFT,BOTTOM,RIGHT,TOP | --ref PX,PY=WX,WY --ref PX,PY=WX,WY]\n"
            "      [--size 2048|4096] [--out FILE.bmp] PICTURE\n"
            "      make a picture of the game's world (PNG, JPEG, BMP, TGA, GIF) your map\n"
            "  map --reset\n"
            "      remove your own map\n"
            "  route [--from X,Y] [--closed] [--format text|csv|json] SAVEGAME\n"
            "      print a short route through the packages still lying in a savegame\n"
            "  serve [--port N] [--lan] [--map PICTURE] SAVEGAME\n"
            "      follow a savegame and show its map in any web browser\n"
            "\n"
            "  hm-package-tool COMMAND --help   tells more about a command\n"
            "  hm-package-tool --version        prints the version\n");
}

int RunPackageTool(int argc, char** argv)
{
    // Only the program name was given, so the help goes to standard error and the status is 2.
    if (argc < 2) {
        PrintHelp(stderr);
        return 2;
    }
    const char* command = argv[1];
    // Any of these three spellings asks for the general help, which ends with status 0.
    if (strcmp(command, "--help") == 0 || strcmp(command, "-h") == 0 ||
        strcmp(command, "help") == 0) {
        PrintHelp(stdout);
        return 0;
    }
    if (strcmp(command, "--version") == 0) {
        printf("hm-package-tool %s\n", HM_VERSION);
        return 0;
    }
    // Commands are matched exactly and case-sensitively. Each runner gets argc - 2 and argv + 2,
    // so its argv[0] is its first own argument and not the command name.
    if (strcmp(command, "list") == 0) {
        return RunListCommand(argc - 2, argv + 2);
    }
    if (strcmp(command, "diff") == 0) {
        return RunDiffCommand(argc - 2, argv + 2);
    }
    if (strcmp(command, "nearest") == 0) {
        return RunNearestCommand(argc - 2, argv + 2);
    }
    if (strcmp(command, "render") == 0) {
        return RunRenderCommand(argc - 2, argv + 2);
    }
    if (strcmp(command, "image") == 0) {
        return RunImageCommand(argc - 2, argv + 2);
    }
    if (strcmp(command, "route") == 0) {
        return RunRouteCommand(argc - 2, argv + 2);
    }
    if (strcmp(command, "map") == 0) {
        return RunMapCommand(argc - 2, argv + 2);
    }
    if (strcmp(command, "serve") == 0) {
        return RunServeCommand(argc - 2, argv + 2);
    }
    // Any other first word, including an option other than --help, -h or --version, goes to
    // UsageError, and its result becomes the exit status.
    return UsageError("unknown command '%s'", command);
}
