// hm-xdnd-drop: drops files onto an X window as a file manager would, for
// the end-to-end tests.
//   hm-xdnd-drop [--timeout SECONDS] [--verbose] WINDOW FILE...
// Exit status 0 when the window accepted and finished the drop, 1 when it
// refused it, did not answer in time or takes no drops, 2 on a wrong
// command line.
#include <X11/Xlib.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/e2e/xdnd/drop_source.h"
#include "tests/e2e/xdnd/drop_target.h"
#include "tests/e2e/xdnd/uri_list.h"

static const char kSynopsis[] =
    "usage: hm-xdnd-drop [--timeout SECONDS] [--verbose] WINDOW FILE...\n";
static const char kHelp[] =
    "Drops the files onto the X window WINDOW (an id in decimal or 0x hex, as\n"
    "xdotool prints it) through XDND, as a text/uri-list of file:// addresses.\n"
    "The drop goes to WINDOW or, when WINDOW takes no drops, the nearest window\n"
    "below it, else above it, that does, at the centre of WINDOW.\n"
    "  --timeout SECONDS  give up after this long (default 10)\n"
    "  --verbose          tell each message on standard error\n"
    "Exit status: 0 dropped, 1 refused or no answer, 2 wrong command line.\n";

// `message` is a printf format whose single %s takes `detail`; the 2 returned is the exit status
// for a wrong command line.
static int UsageError(const char* message, const char* detail)
{
    fprintf(stderr, "hm-xdnd-drop: ");
    fprintf(stderr, message, detail);
    fprintf(stderr, "\n%s", kSynopsis);
    return 2;
}

// Returns exit status 1 for every failure after the command line was accepted.
static int Failure(const std::string& message)
{
    fprintf(stderr, "hm-xdnd-drop: %s\n", message.c_str());
    return 1;
}

static bool ParseWindow(const char* text, Window* window)
{
    // Accepts decimal or 0x/0X hex. Signs are rejected up front because strtoull would accept "-1"
    // and wrap it. "0x1a00003" gives 0x1a00003, while "0", "0x" and anything above 32 bits are
    // refused.
    bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const char* digits = hex ? text + 2 : text;
    if (*digits == '\0' || *digits == '-' || *digits == '+') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    unsigned long long value = strtoull(digits, &end, hex ? 16 : 10);
    if (errno != 0 || *end != '\0' || value == 0 || value > 0xffffffffULL) {
        return false;
    }
    *window = (Window)value;
    return true;
}

static bool ParseSeconds(const char* text, double* seconds)
{
    // Plain decimals only: strtod would also take hex, exponents and "inf".
    if (text[strspn(text, "0123456789.")] != '\0') {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    double value = strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || !(value > 0) || value > 3600) {
        return false;
    }
    *seconds = value;
    return true;
}

static std::string Hex(Window window)
{
    char text[32];
    snprintf(text, sizeof text, "0x%lx", (unsigned long)window);
    return text;
}

static std::string WorkingDir(void)
{
    char buffer[PATH_MAX];
    // An empty result means unknown, which main rejects only when a relative file name needs it.
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}

static int g_lookupError = 0;

// A separate recorder used only during the lookup in Drop, so that a bad window id gives an error
// code instead of ending the program.
static int RecordLookupError(Display*, XErrorEvent* event)
{
    g_lookupError = event->error_code;
    return 0;
}

// The target and the drop point, the centre of the named window.
static int Drop(Display* display, Window named, DropRequest* request)
{
    XErrorHandler previous = XSetErrorHandler(RecordLookupError);
    XWindowAttributes attributes;
    // XSync makes an error caused by this request reach g_lookupError before it is read.
    bool exists = XGetWindowAttributes(display, named, &attributes) != 0;
    XSync(display, False);
    bool found = exists && g_lookupError == 0 && FindDropTarget(display, named, &request->target);
    Window child = None;
    if (found) {
        // The centre of the named window, translated to root coordinates even when the target
        // found is a descendant or an ancestor: a 320x240 window gives its own point 160,120.
        XTranslateCoordinates(display, named, attributes.root, attributes.width / 2,
                              attributes.height / 2, &request->rootX, &request->rootY, &child);
    }
    // Errors from FindDropTarget and the translation arrive under the recording handler before it
    // is replaced.
    XSync(display, False);
    XSetErrorHandler(previous);
    if (!exists) {
        return Failure("there is no window " + Hex(named));
    }
    // A nonzero g_lookupError also covers a window that disappeared during the search.
    if (!found || g_lookupError != 0) {
        return Failure("window " + Hex(named) +
                       " takes no drops: neither it nor a window below or above it has "
                       "XdndAware");
    }
    if (request->verbose) {
        fprintf(stderr, "hm-xdnd-drop: dropping on %s (XDND version %ld%s) at %d,%d\n",
                Hex(request->target.window).c_str(), request->target.version,
                request->target.sendTo != request->target.window
                    ? (", through proxy " + Hex(request->target.sendTo)).c_str()
                    : "",
                request->rootX, request->rootY);
    }
    std::string error;
    if (!DropUriList(display, request, &error)) {
        return Failure(error);
    }
    return 0;
}

int main(int argc, char** argv)
{
    DropRequest request = {};
    request.timeoutSeconds = 10;
    std::vector<const char*> operands;
    bool optionsEnded = false;
    for (int i = 1; i < argc; i++) {
        const char* arg = argv[i];
        // A lone "-" is an operand, everything after "--" is an operand, and options may come
        // after operands.
        if (optionsEnded || arg[0] != '-' || arg[1] == '\0') {
            operands.push_back(arg);
        } else if (strcmp(arg, "--") == 0) {
            optionsEnded = true;
        } else if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            fputs(kSynopsis, stdout);
            fputs(kHelp, stdout);
            return 0;
        } else if (strcmp(arg, "--verbose") == 0 || strcmp(arg, "-v") == 0) {
            request.verbose = true;
        } else if (strcmp(arg, "--timeout") == 0 || strncmp(arg, "--timeout=", 10) == 0) {
            // arg[9] is '=' only in the --timeout=N form; otherwise the value is the next
            // argument, which is consumed by ++i.
            const char* value = arg[9] == '=' ? arg + 10 : (i + 1 < argc ? argv[++i] : nullptr);
            if (!value) {
                return UsageError("%s needs a number of seconds", "--timeout");
            }
            if (!ParseSeconds(value, &request.timeoutSeconds)) {
                return UsageError("'%s' is not a number of seconds between 0 and 3600", value);
            }
        } else {
            return UsageError("unknown option '%s'", arg);
        }
    }
    // The window id and at least one file are required.
    if (operands.size() < 2) {
        return UsageError("%s", operands.empty() ? "a window and a file are needed"
                                                 : "a file to drop is needed");
    }
    Window named = None;
    if (!ParseWindow(operands[0], &named)) {
        return UsageError("'%s' is not a window id", operands[0]);
    }
    std::string workingDir = WorkingDir();
    std::vector<std::string> files(operands.begin() + 1, operands.end());
    for (const std::string& file : files) {
        if (file.empty()) {
            return UsageError("%s", "an empty file name cannot be dropped");
        }
        if (file[0] != '/' && workingDir.empty()) {
            return Failure("the working directory is unknown, so '" + file +
                           "' cannot be made absolute");
        }
    }
    request.uriList = FileUriList(files, workingDir);

    // With a null name Xlib reads DISPLAY, which is why the error message quotes it.
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = getenv("DISPLAY");
        return Failure(std::string("cannot open the display '") + (name ? name : "") + "'");
    }
    int status = Drop(display, named, &request);
    // The display is closed whatever the drop's outcome, and the status from Drop becomes the exit
    // status.
    XCloseDisplay(display);
    return status;
}
