/*
 * Performs one XDND drop of a text/uri-list as the dragging side, against a target that has
 * already been found. DropUriList swaps in an X error handler that only records the error code,
 * creates a hidden window, obtains a server timestamp through a property change on it, takes
 * XdndSelection with that time, then sends XdndEnter and XdndPosition. Exchange then waits for
 * XdndStatus, sends XdndDrop and waits for XdndFinished, answering selection requests along the
 * way. g_xErrorCode is shared: RecordXError sets it, Send reads it after XSync, and
 * AnswerSelectionRequest clears it. A single deadline, set at the start, bounds every wait.
 */
#include "tests/e2e/xdnd/drop_source.h"

#include <X11/Xatom.h>
#include <poll.h>
#include <stdio.h>
#include <time.h>

namespace {

// The protocol speaks this version at most.
const long kOurVersion = 5;

// Filled by InternAtoms in a single round trip; the field order must match the order of its names
// array.
struct Atoms {
    Atom selection, enter, position, status, leave, drop, finished, typeList;
    Atom actionCopy, uriList, targets;
};

// State shared by every step of one drop; `request` points to the caller's DropRequest and must
// outlive the call.
struct Source {
    Display* display;
    const DropRequest* request;
    Atoms atoms;
    Window window;    // ours: owns the selection, receives the answers
    Time time;        // server time of taking the selection
    // The lower of the target's version and kOurVersion; it goes into XdndEnter and decides how
    // XdndFinished is read.
    long version;     // the one both sides speak
};

// The last X error, which Xlib reports asynchronously; the default handler
// would end the program, as a vanished target window must not.
int g_xErrorCode = 0;

// Returning 0 lets Xlib carry on; callers read the code only after an XSync has brought the error
// in.
int RecordXError(Display*, XErrorEvent* event)
{
    g_xErrorCode = event->error_code;
    return 0;
}

// Monotonic, so the deadline is unaffected by changes to the wall clock.
double Now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

// The next event, or false when none came before `deadline`.
bool NextEvent(Display* display, double deadline, XEvent* event)
{
    // XPending flushes the output and reads whatever has arrived; poll then sleeps on the
    // connection until data comes or time runs out. The +1 ms keeps a remainder under a
    // millisecond from becoming a zero timeout: 0.0004 s left gives (int)0.4 = 0, so poll waits 1
    // ms instead of spinning. The loop rechecks both the queue and the deadline after every wake.
    while (!XPending(display)) {
        double left = deadline - Now();
        if (left <= 0) {
            return false;
        }
        struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, (int)(left * 1000) + 1);
    }
    XNextEvent(display, event);
    return true;
}

// `format` must hold exactly one %s, which `detail` fills.
void Log(const Source* source, const char* format, const std::string& detail)
{
    if (source->request->verbose) {
        fprintf(stderr, "hm-xdnd-drop: ");
        fprintf(stderr, format, detail.c_str());
        fprintf(stderr, "\n");
    }
}

// None is named without a server round trip; "?" stands in when the server returns no name.
std::string AtomName(Display* display, Atom atom)
{
    if (atom == None) {
        return "None";
    }
    char* name = XGetAtomName(display, atom);
    std::string text = name ? name : "?";
    if (name) {
        XFree(name);
    }
    return text;
}

std::string Hex(unsigned long value)
{
    char text[32];
    snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

void InternAtoms(Display* display, Atoms* atoms)
{
    const char* names[] = {"XdndSelection", "XdndEnter", "XdndPosition", "XdndStatus",
                           "XdndLeave", "XdndDrop", "XdndFinished", "XdndTypeList",
                           "XdndActionCopy", "text/uri-list", "TARGETS"};
    Atom values[11];
    // False makes the server create any of the 11 atoms that do not exist yet.
    XInternAtoms(display, (char**)names, 11, False, values);
    *atoms = {values[0], values[1], values[2], values[3], values[4], values[5],
              values[6], values[7], values[8], values[9], values[10]};
}

// A server timestamp: the time of a property change on our own window.
bool ServerTime(Source* source, double deadline)
{
    Atom stamp = XInternAtom(source->display, "HM_XDND_TIMESTAMP", False);
    // Appending zero bytes leaves the property's value unchanged but still produces a
    // PropertyNotify stamped with server time. That event arrives only because the window was
    // created with PropertyChangeMask. Any other events read while waiting are discarded.
    XChangeProperty(source->display, source->window, stamp, XA_STRING, 8, PropModeAppend,
                    nullptr, 0);
    XEvent event;
    while (NextEvent(source->display, deadline, &event)) {
        if (event.type == PropertyNotify && event.xproperty.window == source->window) {
            source->time = event.xproperty.time;
            return true;
        }
    }
    return false;
}

// The message names request->target.window, while delivery goes to sendTo, which may be a proxy.
// data.l[0] carries our window so that the target knows where to reply. XSync forces an error from
// the send to arrive before g_xErrorCode is checked, and any error recorded since the last reset
// also makes this return false.
bool Send(Source* source, Atom type, long l1, long l2, long l3, long l4)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.display = source->display;
    event.xclient.window = source->request->target.window;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)source->window;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(source->display, source->request->target.sendTo, False, NoEventMask, &event);
    XSync(source->display, False);
    Log(source, "sent %s", AtomName(source->display, type));
    return g_xErrorCode == 0;
}

bool SendEnter(Source* source)
{
    // Our one type fits the message itself, so the "more than three types"
    // flag stays clear; the list goes on our window all the same, for
    // targets that always read it.
    Atom type = source->atoms.uriList;
    XChangeProperty(source->display, source->window, source->atoms.typeList, XA_ATOM, 32,
                    PropModeReplace, (unsigned char*)&type, 1);
    // The version goes in the top byte of l[1]: version 5 gives 0x05000000, leaving bit 0, the
    // more-than-three-types flag, clear.
    return Send(source, source->atoms.enter, source->version << 24, (long)type, 0, 0);
}

bool SendPosition(Source* source)
{
    // x goes in the high 16 bits and y in the low 16: rootX 100, rootY 50 gives 0x00640032. The
    // message carries the selection's timestamp and proposes the copy action.
    long point = ((long)(source->request->rootX & 0xffff) << 16) |
                 (long)(source->request->rootY & 0xffff);
    return Send(source, source->atoms.position, 0, point, (long)source->time,
                (long)source->atoms.actionCopy);
}

// Hands the selection's contents to whoever asks: the list of types, or
// the list of files; anything else is refused.
void AnswerSelectionRequest(Source* source, const XSelectionRequestEvent* request)
{
    Display* display = source->display;
    XEvent reply = {};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display;
    reply.xselection.requestor = request->requestor;
    reply.xselection.selection = request->selection;
    reply.xselection.target = request->target;
    reply.xselection.time = request->time;
    // A reply left at None tells the requestor that the conversion was refused.
    reply.xselection.property = None;
    // Clients from before ICCCM 2 leave the property None: use the target.
    Atom property = request->property != None ? request->property : request->target;
    const std::string& data = source->request->uriList;
    // Conversions are made only for XdndSelection while we still own it; every other request falls
    // through to a refusal.
    if (request->selection == source->atoms.selection && request->owner == source->window) {
        if (request->target == source->atoms.targets) {
            Atom targets[] = {source->atoms.targets, source->atoms.uriList};
            XChangeProperty(display, request->requestor, property, XA_ATOM, 32,
                            PropModeReplace, (unsigned char*)targets, 2);
            reply.xselection.property = property;
        } else if (request->target == source->atoms.uriList) {
            // The whole list goes into one 8-bit property of type text/uri-list, without INCR.
            XChangeProperty(display, request->requestor, property, source->atoms.uriList, 8,
                            PropModeReplace, (const unsigned char*)data.data(),
                            (int)data.size());
            reply.xselection.property = property;
        }
    }
    Log(source, "%s", (reply.xselection.property != None ? "gave the selection as "
                                                           : "refused the selection as ") +
                          AtomName(display, request->target) + " to " +
                          Hex(request->requestor));
    // A reply is sent even on refusal so that the requestor does not wait for one.
    XSendEvent(display, request->requestor, False, NoEventMask, &reply);
    XSync(display, False);
    // A requestor that has gone meanwhile is its own affair.
    g_xErrorCode = 0;
}

std::string TargetName(const Source* source)
{
    return "window " + Hex(source->request->target.window);
}

std::string Seconds(double seconds)
{
    char text[32];
    snprintf(text, sizeof text, "%g s", seconds);
    return text;
}

// The exchange after Enter and Position: Status, then Drop, then Finished,
// answering requests for the selection meanwhile.
bool Exchange(Source* source, double deadline, std::string* error)
{
    Display* display = source->display;
    const Atoms& atoms = source->atoms;
    // False while waiting for XdndStatus, true once XdndDrop has been sent and XdndFinished is
    // awaited.
    bool dropped = false;
    XEvent event;
    for (;;) {
        if (!NextEvent(display, deadline, &event)) {
            if (!dropped) {
                // Before the drop, XdndLeave lets the target drop its drag state; once XdndDrop
                // has gone out, the target is left to finish on its own.
                Send(source, atoms.leave, 0, 0, 0, 0);
            }
            *error = TargetName(source) + " did not answer within " +
                     Seconds(source->request->timeoutSeconds) +
                     (dropped ? " (no XdndFinished after XdndDrop)"
                              : " (no XdndStatus after XdndPosition)");
            return false;
        }
        if (event.type == SelectionRequest) {
            AnswerSelectionRequest(source, &event.xselectionrequest);
            continue;
        }
        // Only client messages addressed to our window are replies; everything else is skipped.
        if (event.type != ClientMessage || event.xclient.window != source->window) {
            continue;
        }
        const long* l = event.xclient.data.l;
        // Bit 0 of l[1] is acceptance and l[4] the action. A second XdndStatus arriving after the
        // drop is ignored by this branch.
        if (event.xclient.message_type == atoms.status && !dropped) {
            bool accepted = (l[1] & 1) != 0;
            std::string detail = std::string("accept=") + (accepted ? "1" : "0") +
                                 ", action " + AtomName(display, (Atom)l[4]);
            Log(source, "received XdndStatus, %s", detail);
            if (!accepted) {
                Send(source, atoms.leave, 0, 0, 0, 0);
                *error = TargetName(source) + " refused the drop (XdndStatus " + detail + ")";
                return false;
            }
            // A failed send here means the target vanished between answering and the drop; the
            // drop repeats the selection's timestamp.
            if (!Send(source, atoms.drop, 0, (long)source->time, 0, 0)) {
                *error = TargetName(source) + " went away before the drop";
                return false;
            }
            dropped = true;
        } else if (event.xclient.message_type == atoms.finished && dropped) {
            // Before version 5 the message carries no result: arriving is
            // the success.
            bool accepted = source->version < 5 || (l[1] & 1) != 0;
            std::string detail = source->version < 5
                                     ? std::string("version ") + std::to_string(source->version)
                                     : std::string("accept=") + (accepted ? "1" : "0") +
                                           ", action " + AtomName(display, (Atom)l[2]);
            Log(source, "received XdndFinished, %s", detail);
            if (!accepted) {
                *error = TargetName(source) + " did not take the drop (XdndFinished " + detail +
                         ")";
                return false;
            }
            return true;
        } else if (event.xclient.message_type == atoms.finished) {
            // An XdndFinished before XdndDrop is logged and the wait goes on.
            Log(source, "ignored %s before the drop", "XdndFinished");
        }
    }
}

}  // namespace

bool DropUriList(Display* display, const DropRequest* request, std::string* error)
{
    // One deadline covers the timestamp, the Enter/Position sends and the whole exchange.
    double deadline = Now() + request->timeoutSeconds;
    XErrorHandler previous = XSetErrorHandler(RecordXError);
    g_xErrorCode = 0;

    Source source = {};
    source.display = display;
    source.request = request;
    // For example, a target speaking 3 gives 3, and one speaking 7 gives 5.
    source.version = request->target.version < kOurVersion ? request->target.version
                                                           : kOurVersion;
    InternAtoms(display, &source.atoms);
    XSetWindowAttributes attributes = {};
    attributes.event_mask = PropertyChangeMask;
    // A 1x1 InputOnly window placed off-screen and never mapped; PropertyChangeMask is what lets
    // ServerTime see its own property change.
    source.window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0,
                                  CopyFromParent, InputOnly, CopyFromParent, CWEventMask,
                                  &attributes);
    bool ok = false;
    if (!ServerTime(&source, deadline)) {
        *error = "the X server gave no timestamp";
    } else {
        XSetSelectionOwner(display, source.atoms.selection, source.window, source.time);
        // XSetSelectionOwner reports nothing, so ownership is checked by reading the owner back.
        if (XGetSelectionOwner(display, source.atoms.selection) != source.window) {
            *error = "could not own the XdndSelection";
        } else if (!SendEnter(&source) || !SendPosition(&source)) {
            *error = TargetName(&source) + " went away";
        } else {
            Log(&source, "waiting for %s", TargetName(&source));
            ok = Exchange(&source, deadline, error);
        }
    }
    // Destroying the owner window also gives up XdndSelection. This cleanup runs on every path,
    // and the previous error handler is restored only after XSync has delivered any errors the
    // cleanup caused.
    XDestroyWindow(display, source.window);
    XSync(display, False);
    XSetErrorHandler(previous);
    return ok;
}
