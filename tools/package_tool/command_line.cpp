// The command-line rules every subcommand of hm-package-tool shares.
#include "tools/package_tool/command_line.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

CommandLineResult CommandLineWrong(CommandLineFault* fault, const char* format, const char* detail)
{
    fault->format = format;
    fault->detail = detail;
    return kCommandLineWrong;
}

// A usage error that names the command: "list: unknown option '-x'".
static CommandLineResult CommandError(const CommandSyntax* syntax, CommandLineFault* fault,
                                      const char* format, const char* detail)
{
    int used = snprintf(fault->named, sizeof fault->named, "%s: ", syntax->command);
    snprintf(fault->named + used, sizeof fault->named - (size_t)used, format, detail);
    return CommandLineWrong(fault, "%s", fault->named);
}

// The option `arg` names, or NULL; *inlineValue points after "=" when the
// value came with the option itself. A command that lists an option with a
// value more than once takes it as often: the first entry whose value is
// still unset is used, and when all are set, the first again (the last
// value given wins, as for an option listed once).
static const CommandOption* FindOption(const CommandSyntax* syntax, const char* arg,
                                       const char** inlineValue)
{
    const CommandOption* found = NULL;
    for (int i = 0; i < syntax->optionCount; i++) {
        const CommandOption* option = &syntax->options[i];
        size_t length = strlen(option->name);
        if (strncmp(arg, option->name, length) != 0 ||
            (arg[length] != '\0' && arg[length] != '=')) {
            continue;
        }
        *inlineValue = arg[length] == '=' ? arg + length + 1 : NULL;
        if (found == NULL) {
            found = option;
        }
        if (option->value == NULL || *option->value == NULL) {
            return option;
        }
    }
    return found;
}

CommandLineResult ParseCommandLine(const CommandSyntax* syntax, int argc, char** argv,
                                   const char** operands, CommandLineFault* fault)
{
    for (int i = 0; i < syntax->operandCount; i++) {
        operands[i] = NULL;
    }
    fault->command = syntax->command;
    fault->words = argv;
    fault->wordCount = argc;
    fault->missingOperand = NULL;
    int given = 0;
    int optionsEnded = 0;
    for (int i = 0; i < argc; i++) {
        const char* arg = argv[i];
        if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
            if (strcmp(arg, "--") == 0) {
                optionsEnded = 1;
                continue;
            }
            if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
                return kCommandLineHelp;
            }
            const char* value = NULL;
            const CommandOption* option = FindOption(syntax, arg, &value);
            if (option == NULL) {
                return CommandError(syntax, fault, "unknown option '%s'", arg);
            }
            if (option->flag != NULL) {
                if (value != NULL) {
                    return CommandError(syntax, fault, "%s takes no value", option->name);
                }
                *option->flag = 1;
                continue;
            }
            if (value == NULL && i + 1 < argc) {
                value = argv[++i];
            }
            if (value == NULL || value[0] == '\0') {
                return CommandError(syntax, fault, "%s needs a value", option->name);
            }
            *option->value = value;
            continue;
        }
        if (given == syntax->operandCount) {
            return CommandError(syntax, fault, "%s", syntax->tooManyOperands);
        }
        operands[given++] = arg;
    }
    if (given < syntax->operandCount) {
        fault->missingOperand = syntax->operandNames[given];
        return CommandError(syntax, fault, "no %s given", syntax->operandNames[given]);
    }
    return kCommandLineRun;
}

int CommandLineValuesChecked(CommandLineResult read, const CommandLineFault* fault)
{
    return read == kCommandLineRun || (read == kCommandLineWrong && fault->missingOperand != NULL);
}

// Whether `value` was taken from the word after its option: a value given
// as "--name=VALUE" points into its option's word instead.
static int TakenFromNextWord(const CommandLineFault* fault, const char* value)
{
    for (int i = 1; i < fault->wordCount; i++) {
        if (fault->words[i] == value) {
            return 1;
        }
    }
    return 0;
}

CommandLineResult WrongOptionValue(CommandLineResult read, CommandLineFault* fault,
                                   const char* option, const char* what, const char* value,
                                   const char* format)
{
    if (read == kCommandLineRun) {
        return CommandLineWrong(fault, format, value);
    }
    if (fault->missingOperand != NULL && TakenFromNextWord(fault, value)) {
        snprintf(fault->named, sizeof fault->named,
                 "%s: %s lacks its %s ('%s' is not one, and no %s is left)", fault->command,
                 option, what, value, fault->missingOperand);
        return CommandLineWrong(fault, "%s", fault->named);
    }
    return read;
}

// A finite float that is all of text.
static int ParseCoordinate(const char* text, float* value)
{
    char* end = NULL;
    *value = strtof(text, &end);
    return end != text && *end == '\0' && isfinite(*value);
}

int ParsePointValue(const char* text, float* x, float* y)
{
    const char* comma = strchr(text, ',');
    if (comma == NULL || (size_t)(comma - text) >= 64) {
        return 0;
    }
    char first[64];
    memcpy(first, text, (size_t)(comma - text));
    first[comma - text] = '\0';
    return ParseCoordinate(first, x) && ParseCoordinate(comma + 1, y);
}

int ParseOutputFormat(const char* name, OutputFormat* format)
{
    if (strcmp(name, "text") == 0) {
        *format = kOutputText;
    } else if (strcmp(name, "csv") == 0) {
        *format = kOutputCsv;
    } else if (strcmp(name, "json") == 0) {
        *format = kOutputJson;
    } else {
        return 0;
    }
    return 1;
}
