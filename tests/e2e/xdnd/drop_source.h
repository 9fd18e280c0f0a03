// One drop of a text/uri-list onto a window, as the dragging side.
// Implements: owning XdndSelection, XdndEnter (with XdndTypeList),
// a single XdndPosition at a fixed point with XdndActionCopy, XdndDrop or
// XdndLeave, the TARGETS and text/uri-list conversions of the selection,
// and waiting for XdndStatus and XdndFinished within a time limit.
// Does not: move the pointer, follow a moving pointer, or transfer data
// in pieces (INCR): a list of file names fits one request.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "tests/e2e/xdnd/drop_target.h"

struct DropRequest {
    DropTarget target;
    int rootX, rootY;       // where the drop happens, in root coordinates
    std::string uriList;
    double timeoutSeconds;  // for the whole exchange
    bool verbose;           // each message on standard error
};

// Performs the drop. Returns true when the target accepted and finished
// it; otherwise false with *error saying what went wrong.
bool DropUriList(Display* display, const DropRequest* request, std::string* error);
