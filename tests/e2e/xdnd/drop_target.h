// Finding the window that takes drops for a window the caller names.
// Implements: the XdndAware and XdndProxy properties, and the walk from the
// named window through its descendants, then its ancestors (a window
// manager's frame holds the client that carries XdndAware; a toolkit may
// draw into a child of the window that carries it).
// Does not: look at which window is under the pointer.
#pragma once

#include <X11/Xlib.h>

struct DropTarget {
    Window window;   // the window the messages are about (carries XdndAware)
    Window sendTo;   // where they are sent: the window, or its proxy
    long version;    // the protocol version the window speaks
};

// Fills `target` and returns true when `named`, one of its descendants or
// one of its ancestors (below the root) takes drops.
bool FindDropTarget(Display* display, Window named, DropTarget* target);

// The XdndAware version of `window` (through its proxy, if it has one),
// or 0 when it takes no drops. Sets *sendTo to where messages go.
long DropVersion(Display* display, Window window, Window* sendTo);
