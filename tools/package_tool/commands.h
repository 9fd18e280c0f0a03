// The subcommands of hm-package-tool. Each takes the arguments after its own
// name and returns the process's exit status.
#ifndef HM_TOOLS_PACKAGE_TOOL_COMMANDS_H
#define HM_TOOLS_PACKAGE_TOOL_COMMANDS_H

#include "savegame/package_list.h"
#include "tools/package_tool/command_line.h"

// The whole tool as its main runs it: argv[0] is the program, argv[1] the
// command.
int RunPackageTool(int argc, char** argv);

int RunListCommand(int argc, char** argv);
int RunImageCommand(int argc, char** argv);
int RunDiffCommand(int argc, char** argv);
int RunRenderCommand(int argc, char** argv);
int RunNearestCommand(int argc, char** argv);
int RunRouteCommand(int argc, char** argv);
int RunMapCommand(int argc, char** argv);
int RunServeCommand(int argc, char** argv);

// Prints a usage error for the tool and returns the status for it (2).
int UsageError(const char* format, const char* detail);

// Ends a command whose command line asked for no run: prints its help
// (status 0) or the usage error (status 2) with the hint to the command's own
// --help, and returns the status.
int FinishCommandLine(CommandLineResult read, const CommandLineFault* fault,
                      void (*printHelp)(void));

// Flushes standard output. Returns 0 when everything printed arrived, else
// says why on standard error and returns 1: a full disk or a closed pipe is
// a failure, never a silent success.
int FinishStandardOutput(void);

// Reads a savegame quietly with the viewer's reader; when it cannot, says
// why on standard error ("hm-package-tool: PATH: MESSAGE") and returns 0.
// On success *list is the caller's to free.
int ReadToolSavegame(const char* path, PackageList* list);

#endif
