// image's command line and help.
#include <stdio.h>
#include <string.h>

#include "tools/package_tool/command_options.h"

// The --which lines list the folders in the order the viewer searches them.
void PrintImageHelp(void)
{
    printf("usage: hm-package-tool image [--ppm OUT] PICTURE\n"
           "       hm-package-tool image --which\n"
           "\n"
           "Loads a BMP picture as the viewer does and prints its size, bits per pixel\n"
           "and encoding, and whether it can serve as the map or the font picture.\n"
           "  --ppm OUT   also write the decoded picture to OUT as a binary PPM\n"
           "  --which     print which map and font pictures a viewer started in this\n"
           "              folder would use: it looks in the folder it starts in, then\n"
           "              in your own folder (where hm-package-tool map puts your map),\n"
           "              then in its installed data folder, then beside itself\n");
}

CommandLineResult ParseImageCommandLine(int argc, char** argv, ImageCommandLine* line,
                                        CommandLineFault* fault)
{
    // Cleared before the option table is built, because the table points into this record: ppmPath
    // stays NULL and which stays 0 unless their options appear.
    memset(line, 0, sizeof *line);
    // --ppm takes a value into ppmPath; --which takes none and sets the flag in which.
    const CommandOption options[] = {{"--ppm", &line->ppmPath, NULL},
                                     {"--which", NULL, &line->which}};
    const char* const operandNames[] = {"picture"};
    // Not const: the scan below may change the operand count and its message.
    CommandSyntax syntax = {"image", options, 2, operandNames, 1, "more than one picture given"};
    // --which takes no picture: the command line is read without one.
    for (int i = 0; i < argc && strcmp(argv[i], "--") != 0; i++) {
        // The scan stops at "--", so "image -- --which" still reads --which as a picture's name
        // and keeps one operand.
        if (strcmp(argv[i], "--which") == 0) {
            // With no operand allowed, any picture given with --which is refused as too many, with
            // this message.
            syntax.operandCount = 0;
            syntax.tooManyOperands = "--which takes no picture";
        }
    }
    // The single picture, when one is allowed, lands in line->path; with --which it stays NULL.
    CommandLineResult read = ParseCommandLine(&syntax, argc, argv, &line->path, fault);
    if (read != kCommandLineRun) {
        return read;
    }
    // Checked only after a successful read, so help and earlier faults take precedence over this
    // one.
    if (line->which && line->ppmPath != NULL) {
        return CommandLineWrong(fault, "image: %s", "--which takes no other option");
    }
    return kCommandLineRun;
}
