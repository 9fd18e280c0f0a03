// The subcommands of hm-package-tool. Each takes the arguments after its own
// name and returns the process's exit status.
#ifndef HM_TOOLS_PACKAGE_TOOL_COMMANDS_H
#define HM_TOOLS_PACKAGE_TOOL_COMMANDS_H

#include "savegame/package_list.h"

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

// Flushes standard output. Returns 0 when everything printed arrived, else
// says why on standard error and returns 1: a full disk or a closed pipe is
// a failure, never a silent success.
int FinishStandardOutput(void);

// Reads a savegame quietly with the viewer's reader; when it cannot, says
// why on standard error ("hm-package-tool: PATH: MESSAGE") and returns 0.
// On success *list is the caller's to free.
int ReadToolSavegame(const char* path, PackageList* list);

// An option of a command: one that takes a value ("--name VALUE" or
// "--name=VALUE") stores it in *value; a switch ("--name") sets *flag to 1.
// Exactly one of the two is set. An option listed several times with
// values unset (NULL) takes that many values, in the order given.
struct CommandOption {
    const char* name;
    const char** value;
    int* flag;
};

// What a command's command line is: its name, its options, the names of its
// operands in messages ("savegame", "old savegame"), the message for one
// operand too many, and its help.
struct CommandSyntax {
    const char* command;
    const CommandOption* options;
    int optionCount;
    const char* const* operandNames;
    int operandCount;
    const char* tooManyOperands;
    void (*printHelp)(void);
};

// A point given as "X,Y": two finite floats that are all of the text on
// either side of its first comma. Returns 0, leaving the point's values
// undefined, when the text is anything else.
int ParsePointValue(const char* text, float* x, float* y);

// Reads a command's arguments: the option values and the operands, in
// operands[0 .. operandCount - 1] ("--" ends the options). Returns -1 when
// the command should go on, or the exit status to end with: 0 after --help,
// 2 after a usage error.
int ParseCommandLine(const CommandSyntax* syntax, int argc, char** argv, const char** operands);

#endif
