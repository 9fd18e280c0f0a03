// How a command of hm-package-tool ends when it cannot run or has printed:
// the usage error, the help, and the last check of standard output.
#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "tools/package_tool/commands.h"

// The error, and the help that tells more: the command's own when there is
// a command.
static int PrintUsageError(const char* command, const char* format, const char* detail)
{
    fprintf(stderr, "hm-package-tool: ");
    fprintf(stderr, format, detail);
    fprintf(stderr, "\nTry 'hm-package-tool %s%s--help'.\n", command != NULL ? command : "",
            command != NULL ? " " : "");
    return 2;
}

int UsageError(const char* format, const char* detail)
{
    return PrintUsageError(NULL, format, detail);
}

int FinishCommandLine(CommandLineResult read, const CommandLineFault* fault,
                      void (*printHelp)(void))
{
    if (read == kCommandLineHelp) {
        printHelp();
        return 0;
    }
    return PrintUsageError(fault->command, fault->format, fault->detail);
}

int FinishStandardOutput(void)
{
    errno = 0;
    if (fflush(stdout) == 0 && !ferror(stdout)) {
        return 0;
    }
    fprintf(stderr, "hm-package-tool: cannot write to standard output: %s\n",
            errno != 0 ? strerror(errno) : "write error");
    return 1;
}
