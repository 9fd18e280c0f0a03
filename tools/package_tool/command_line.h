// The command-line rules every subcommand of hm-package-tool shares. Reading
// a command line prints nothing: it says what it found, and the command
// prints its help or the usage error (commands.h).
#ifndef HM_TOOLS_PACKAGE_TOOL_COMMAND_LINE_H
#define HM_TOOLS_PACKAGE_TOOL_COMMAND_LINE_H

// What reading a command's arguments came to.
enum CommandLineResult {
    kCommandLineRun,    // the command goes on with what was read
    kCommandLineHelp,   // --help or -h: the command prints its help, status 0
    kCommandLineWrong,  // a usage error, said by the fault: status 2
};

// A wrong command line in the tool's words, as printed after
// "hm-package-tool: ": `format` with `detail` in its one %s.
struct CommandLineFault {
    const char* format;
    const char* detail;
    char named[512];  // the detail, when it is a message made here
    const char* command;  // whose help the error points to
    // A command line short of operands may have lost one to an option that
    // took it for its value ("nearest -n demo.b"): the words read, and the
    // operand missing (NULL when none is).
    char** words;
    int wordCount;
    const char* missingOperand;
};

// Sets the fault; returns kCommandLineWrong.
CommandLineResult CommandLineWrong(CommandLineFault* fault, const char* format,
                                   const char* detail);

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
// operands in messages ("savegame", "old savegame") and the message for one
// operand too many.
struct CommandSyntax {
    const char* command;
    const CommandOption* options;
    int optionCount;
    const char* const* operandNames;
    int operandCount;
    const char* tooManyOperands;
};

// Reads a command's arguments: the option values and the operands, in
// operands[0 .. operandCount - 1] ("--" ends the options). A usage error
// names the command: "list: unknown option '-x'".
CommandLineResult ParseCommandLine(const CommandSyntax* syntax, int argc, char** argv,
                                   const char** operands, CommandLineFault* fault);

// Whether the values of the options are checked: on a run, and on a command
// line short of operands, where an option may have taken the operand for its
// value ("nearest -n demo.b").
int CommandLineValuesChecked(CommandLineResult read, const CommandLineFault* fault);

// The usage error for `option`'s `value` that is no value of its kind:
// `format` with the value in its %s. On a command line short of operands,
// when the option took the operand, it lacks its value: "nearest: -n lacks
// its number ('demo.b' is not one, and no savegame is left)", `what` naming
// the kind; else the missing operand stays the error. Returns
// kCommandLineWrong.
CommandLineResult WrongOptionValue(CommandLineResult read, CommandLineFault* fault,
                                   const char* option, const char* what, const char* value,
                                   const char* format);

// A point given as "X,Y": two finite floats that are all of the text on
// either side of its first comma. Returns 0, leaving the point's values
// undefined, when the text is anything else.
int ParsePointValue(const char* text, float* x, float* y);

// How the commands that list things print them (--format).
enum OutputFormat { kOutputText, kOutputCsv, kOutputJson };

// "text", "csv" or "json"; 0 for any other name.
int ParseOutputFormat(const char* name, OutputFormat* format);

#endif
