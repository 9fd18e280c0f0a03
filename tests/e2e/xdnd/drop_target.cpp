#include "tests/e2e/xdnd/drop_target.h"

#include <X11/Xatom.h>

#include <deque>
#include <vector>

// The first 32-bit value of a property of the given type, or false.
static bool ReadLongProperty(Display* display, Window window, const char* name, Atom type,
                             long* value)
{
    Atom property = XInternAtom(display, name, False);
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType,
                           &actualFormat, &count, &after, &data) != Success) {
        return false;
    }
    bool found = actualType == type && actualFormat == 32 && count >= 1;
    if (found) {
        *value = ((long*)data)[0];
    }
    if (data) {
        XFree(data);
    }
    return found;
}

long DropVersion(Display* display, Window window, Window* sendTo)
{
    *sendTo = window;
    // A proxy counts only when it names itself as proxy too; otherwise it
    // is a stale property left by a program that has gone.
    long proxy = 0;
    if (ReadLongProperty(display, window, "XdndProxy", XA_WINDOW, &proxy) && proxy != 0) {
        long self = 0;
        if (ReadLongProperty(display, (Window)proxy, "XdndProxy", XA_WINDOW, &self) &&
            self == proxy) {
            *sendTo = (Window)proxy;
        }
    }
    long version = 0;
    if (!ReadLongProperty(display, *sendTo, "XdndAware", XA_ATOM, &version)) {
        return 0;
    }
    return version > 0 ? version : 0;
}

static std::vector<Window> Children(Display* display, Window window, Window* parent)
{
    std::vector<Window> children;
    Window root = None;
    Window* list = nullptr;
    unsigned int count = 0;
    *parent = None;
    if (XQueryTree(display, window, &root, parent, &list, &count)) {
        children.assign(list, list + count);
        if (list) {
            XFree(list);
        }
    }
    return children;
}

static bool Try(Display* display, Window window, DropTarget* target)
{
    long version = DropVersion(display, window, &target->sendTo);
    if (version == 0) {
        return false;
    }
    target->window = window;
    target->version = version;
    return true;
}

bool FindDropTarget(Display* display, Window named, DropTarget* target)
{
    // Breadth first, so that the nearest descendant wins over a deep one.
    Window namedParent = None;
    std::deque<Window> queue{named};
    size_t visited = 0;
    while (!queue.empty() && visited < 100000) {
        Window window = queue.front();
        queue.pop_front();
        visited++;
        if (Try(display, window, target)) {
            return true;
        }
        Window parent = None;
        std::vector<Window> children = Children(display, window, &parent);
        if (window == named) {
            namedParent = parent;
        }
        // Children come bottom first; the topmost is the one a user sees.
        queue.insert(queue.end(), children.rbegin(), children.rend());
    }
    Window root = DefaultRootWindow(display);
    for (Window window = namedParent; window != None && window != root;) {
        if (Try(display, window, target)) {
            return true;
        }
        Window parent = None;
        Children(display, window, &parent);
        window = parent;
    }
    return false;
}
