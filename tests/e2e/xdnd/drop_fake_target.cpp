// hm-xdnd-fake-target: an X window that plays the receiving side of a drop
// in a chosen way, and tells on standard output what it was sent.
//   hm-xdnd-fake-target MODE [VERSION]
// MODE: accept (takes the drop: asks for TARGETS, then text/uri-list),
// decline (as accept, but says in the end that it did not take it),
// refuse (answers every position with "not here"), silent (never
// answers), unaware (takes no drops at all). VERSION is the XDND version
// it speaks (default 5). The window has a child, so that a drop on either
// can be tried. The first line says "window ID child ID"; then one line
// per message: "enter version=N types=...", "position X,Y action=NAME",
// "leave", "drop", "targets NAME...", "data BYTES type=NAME" (with \r and
// \n written out), "finished". Ends after a drop or leave, or after 30 s.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <string>

static std::string Name(Display* display, Atom atom)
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

static Atom A(Display* display, const char* name)
{
    return XInternAtom(display, name, False);
}

// XdndStatus carries its action in l[4], XdndFinished in l[2].
static void Reply(Display* display, Window source, Window self, const char* type, long accept,
                  Atom action)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = source;
    event.xclient.message_type = A(display, type);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)self;
    event.xclient.data.l[1] = accept;
    event.xclient.data.l[strcmp(type, "XdndFinished") == 0 ? 2 : 4] = (long)action;
    XSendEvent(display, source, False, NoEventMask, &event);
    XFlush(display);
}

// Reads a property our window was given by a selection transfer.
static std::string TakeProperty(Display* display, Window window, Atom property, Atom* type,
                                int* format)
{
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string bytes;
    if (XGetWindowProperty(display, window, property, 0, 1 << 20, True, AnyPropertyType, type,
                           format, &count, &after, &data) == Success && data) {
        size_t size = *format == 32 ? count * sizeof(long) : count * (size_t)(*format / 8);
        bytes.assign((const char*)data, size);
        XFree(data);
    }
    return bytes;
}

static std::string Escaped(const std::string& bytes)
{
    std::string text;
    for (char c : bytes) {
        text += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return text;
}

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: hm-xdnd-fake-target "
                        "accept|decline|refuse|silent|unaware [VERSION]\n");
        return 2;
    }
    std::string mode = argv[1];
    long version = argc == 3 ? atol(argv[2]) : 5;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        fprintf(stderr, "hm-xdnd-fake-target: no display\n");
        return 1;
    }
    Window root = DefaultRootWindow(display);
    Window window = XCreateSimpleWindow(display, root, 100, 100, 200, 150, 0, 0, 0xffffff);
    Window child = XCreateSimpleWindow(display, window, 50, 40, 100, 70, 0, 0, 0x808080);
    XStoreName(display, window, ("xdnd fake target " + mode).c_str());
    if (mode != "unaware") {
        XChangeProperty(display, window, A(display, "XdndAware"), XA_ATOM, 32,
                        PropModeReplace, (unsigned char*)&version, 1);
    }
    XSelectInput(display, window, PropertyChangeMask);
    XMapWindow(display, child);
    XMapWindow(display, window);
    XSync(display, False);
    printf("window 0x%lx child 0x%lx\n", (unsigned long)window, (unsigned long)child);
    fflush(stdout);

    Atom selection = A(display, "XdndSelection");
    Atom uriList = A(display, "text/uri-list");
    Atom targets = A(display, "TARGETS");
    Atom property = A(display, "HM_XDND_DATA");
    Window source = None;
    Time dropTime = CurrentTime;
    // Long enough for a loaded machine to get the drop here: the drop's
    // own end (a leave, or the data taken) ends it well before.
    time_t end = time(nullptr) + 180;
    bool done = false;
    while (!done && time(nullptr) < end) {
        if (!XPending(display)) {
            struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 200);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionNotify) {
            Atom type = None;
            int format = 0;
            std::string bytes = event.xselection.property == None
                                    ? std::string()
                                    : TakeProperty(display, window, property, &type, &format);
            if (event.xselection.target == targets) {
                printf("targets");
                const long* atoms = (const long*)bytes.data();
                for (size_t i = 0; i < bytes.size() / sizeof(long); i++) {
                    printf(" %s", Name(display, (Atom)atoms[i]).c_str());
                }
                printf("\n");
                XConvertSelection(display, selection, uriList, property, window, dropTime);
            } else {
                printf("data %s type=%s\n", Escaped(bytes).c_str(), Name(display, type).c_str());
                printf("finished\n");
                bool taken = mode != "decline";
                Reply(display, source, window, "XdndFinished", taken ? 1 : 0,
                      taken ? A(display, "XdndActionCopy") : None);
                done = true;
            }
        } else if (event.type == ClientMessage) {
            std::string type = Name(display, event.xclient.message_type);
            const long* l = event.xclient.data.l;
            source = (Window)l[0];
            if (type == "XdndEnter") {
                printf("enter version=%ld types=", (l[1] >> 24) & 0xff);
                if (l[1] & 1) {
                    Atom kind = None;
                    int format = 0;
                    std::string bytes = TakeProperty(display, source, A(display, "XdndTypeList"),
                                                     &kind, &format);
                    const long* atoms = (const long*)bytes.data();
                    for (size_t i = 0; i < bytes.size() / sizeof(long); i++) {
                        printf("%s%s", i ? "," : "", Name(display, (Atom)atoms[i]).c_str());
                    }
                } else {
                    for (int i = 2; i < 5 && l[i] != 0; i++) {
                        printf("%s%s", i > 2 ? "," : "", Name(display, (Atom)l[i]).c_str());
                    }
                }
                printf("\n");
            } else if (type == "XdndPosition") {
                printf("position %ld,%ld action=%s\n", (l[2] >> 16) & 0xffff, l[2] & 0xffff,
                       Name(display, (Atom)l[4]).c_str());
                if (mode == "accept" || mode == "decline") {
                    Reply(display, source, window, "XdndStatus", 1, A(display, "XdndActionCopy"));
                } else if (mode == "refuse") {
                    Reply(display, source, window, "XdndStatus", 0, None);
                }
            } else if (type == "XdndLeave") {
                printf("leave\n");
                done = true;
            } else if (type == "XdndDrop") {
                printf("drop\n");
                dropTime = (Time)l[2];
                XConvertSelection(display, selection, targets, property, window, dropTime);
            }
        }
        fflush(stdout);
    }
    fflush(stdout);
    XCloseDisplay(display);
    return 0;
}
