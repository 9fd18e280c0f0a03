/*
 * Holds the help and version texts, turns a command string in the form WinMain receives into a
 * ViewerCommand, and builds such strings from separate arguments. ParseViewerCommandLine pulls one
 * argument at a time through NextArgument, which applies the blank, quote and backslash rules. It
 * stops at the first help, version or usage error. AppendQuotedArgument writes the inverse
 * quoting, so a line it builds splits back into the same arguments. Both work in fixed buffers:
 * the parser cuts an over-long argument short but keeps its full length, so a savegame path that
 * is too long is flagged rather than cut.
 */
#include "app/command_line.h"

#include <stdio.h>
#include <string.h>

const char kViewerUsageText[] =
    "usage: hm-package-viewer [--mode player|classic] [SAVEGAME]\n"
    "\n"
    "Shows where the packages of a Hollowmarrane savegame (*.b) still lie.\n"
    "With SAVEGAME, opens it at start; the open savegame is read again\n"
    "whenever the game saves it.\n"
    "\n"
    "  --mode player   start in the player's mode: the map drags with the\n"
    "                  pointer, zooms where pointed, reads large; without a\n"
    "                  SAVEGAME it reopens the one followed last\n"
    "  --mode classic  start in the classic view\n"
    "                  (without --mode: as M left it last time)\n"
    "  --help          show this text and end\n"
    "  --version       show the version and end\n"
    "\n"
    "Keys: cursor keys or W A S D move the map, keypad + and - zoom,\n"
    "O opens a savegame, H shows the help, ESC quits.\n"
    "I shows the information layer (the position and package under the\n"
    "pointer, the five nearest packages), P puts or takes away the pin,\n"
    "R shows a route through every package left (from the pin),\n"
    "Home returns to the whole map, T keeps the window above the others,\n"
    "M switches between the player's mode and the classic view.\n";

const char kViewerVersionText[] = "hm-package-viewer " HM_VERSION "\n";

// Takes the next argument from *cursor into out (at most outSize - 1
// characters; *length gets the full length). Returns 0 when no argument is
// left.
static int NextArgument(const char** cursor, char* out, size_t outSize, size_t* length)
{
    const char* p = *cursor;
    // Leading blanks and tabs are skipped, so a line made only of blanks yields no argument.
    while (*p == ' ' || *p == '\t') {
        p++;
    }
    if (*p == '\0') {
        *cursor = p;
        return 0;
    }
    size_t n = 0;
    int quoted = 0;
    // Puts one character, counting those that do not fit.
#define PUT(c)                    \
    do {                          \
        if (n + 1 < outSize) {    \
            out[n] = (c);         \
        }                         \
        n++;                      \
    } while (0)
    // Blanks end an argument only outside quotes, so "a b" c gives the two arguments a b and c.
    while (*p != '\0' && (quoted || (*p != ' ' && *p != '\t'))) {
        if (*p == '\\') {
            size_t slashes = 0;
            while (*p == '\\') {
                slashes++;
                p++;
            }
            // Backslashes count only when a quote follows. Three backslashes and a quote give one
            // backslash and a literal quote. Four give two backslashes, and the quote is left to
            // open or close quoting.
            if (*p == '"') {
                for (size_t i = 0; i < slashes / 2; i++) PUT('\\');
                if (slashes % 2 == 1) {
                    PUT('"');
                    p++;
                }
            } else {
                // Backslashes not followed by a quote are kept as they are, so C:\dir\file passes
                // unchanged.
                for (size_t i = 0; i < slashes; i++) PUT('\\');
            }
        } else if (*p == '"') {
            if (quoted && p[1] == '"') {
                PUT('"');  // "" inside quotes is a quote
                p += 2;
            } else {
                quoted = !quoted;
                p++;
            }
        } else {
            PUT(*p);
            p++;
        }
    }
#undef PUT
    // The terminator goes after the last character that fit. With outSize 4 and abcdef, out is abc
    // and *length is 6, which lets the caller detect the cut.
    out[n < outSize ? n : outSize - 1] = '\0';
    *length = n;
    *cursor = p;
    return 1;
}

void ParseViewerCommandLine(const char* cmdLine, ViewerCommand* command)
{
    // Zeroing leaves no savegame, savegameTooLong 0, mode kModeAsKept and an empty problem unless
    // an argument changes them.
    memset(command, 0, sizeof *command);
    command->kind = kViewerRun;
    const char* cursor = cmdLine != NULL ? cmdLine : "";
    char argument[MAX_PATH];
    size_t length = 0;
    int optionsEnded = 0;
    int savegames = 0;
    while (NextArgument(&cursor, argument, sizeof argument, &length)) {
        // A lone "-" is not an option, so it is taken as a savegame name.
        if (!optionsEnded && argument[0] == '-' && length > 1) {
            // After "--", even --help is taken as a savegame name and counts toward the limit of
            // one.
            if (strcmp(argument, "--") == 0) {
                optionsEnded = 1;
            } else if (strcmp(argument, "--help") == 0 || strcmp(argument, "-h") == 0) {
                // The first deciding option wins and ends parsing: "--bogus --help" is a usage
                // error, and "--help --bogus" shows the help.
                command->kind = kViewerHelp;
                return;
            } else if (strcmp(argument, "--version") == 0) {
                command->kind = kViewerVersion;
                return;
            } else if (strcmp(argument, "--mode") == 0 || strncmp(argument, "--mode=", 7) == 0) {
                // The value comes with the option ("--mode=player") or as the
                // next argument.
                char value[MAX_PATH];
                size_t valueLength = 0;
                if (argument[6] == '=') {
                    snprintf(value, sizeof value, "%s", argument + 7);
                } else if (!NextArgument(&cursor, value, sizeof value, &valueLength)) {
                    value[0] = '\0';
                }
                if (strcmp(value, "player") == 0) {
                    command->mode = kModePlayer;
                } else if (strcmp(value, "classic") == 0) {
                    command->mode = kModeClassic;
                } else {
                    command->kind = kViewerUsageError;
                    // %.60s and %.100s bound the quoted value, so each message fits in the 200
                    // bytes of problem.
                    snprintf(command->problem, sizeof command->problem,
                             "hm-package-viewer: --mode takes player or classic, not '%.60s' "
                             "(see --help)\n",
                             value);
                    return;
                }
            } else {
                command->kind = kViewerUsageError;
                snprintf(command->problem, sizeof command->problem,
                         "hm-package-viewer: unknown option '%.100s' (see --help)\n", argument);
                return;
            }
            continue;
        }
        if (++savegames > 1) {
            command->kind = kViewerUsageError;
            snprintf(command->problem, sizeof command->problem,
                     "hm-package-viewer: only one savegame can be opened (see --help)\n");
            return;
        }
        // length is the untruncated length, so a path of MAX_PATH characters or more leaves
        // savegame empty and sets the flag for the caller to report.
        if (length >= sizeof command->savegame) {
            command->savegameTooLong = 1;
        } else {
            memcpy(command->savegame, argument, length + 1);
        }
    }
}

int AppendQuotedArgument(char* line, size_t size, const char* argument)
{
    // Appends after any text already in line; a space separates it from what is there.
    size_t n = strlen(line);
    // Appends one character, keeping room for the terminator.
#define ADD(c)               \
    do {                     \
        if (n + 1 >= size) { \
            return 0;        \
        }                    \
        line[n++] = (c);     \
        line[n] = '\0';      \
    } while (0)
    // If 0 is returned part way, line keeps the characters added so far, still terminated.
    if (n > 0) {
        ADD(' ');
    }
    // The argument is always quoted, so an empty argument becomes "" and one with blanks stays
    // whole.
    ADD('"');
    for (const char* p = argument;; p++) {
        size_t slashes = 0;
        while (*p == '\\') {
            slashes++;
            p++;
        }
        if (*p == '\0') {
            // Backslashes before the closing quote are doubled.
            for (size_t i = 0; i < slashes * 2; i++) ADD('\\');
            break;
        }
        if (*p == '"') {
            // A quote gets its backslashes doubled plus one more: a"b becomes "a\"b", and a\"b
            // becomes "a\\\"b".
            for (size_t i = 0; i < slashes * 2 + 1; i++) ADD('\\');
        } else {
            for (size_t i = 0; i < slashes; i++) ADD('\\');
        }
        ADD(*p);
    }
    ADD('"');
#undef ADD
    return 1;
}
