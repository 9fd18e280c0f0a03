// The viewer's own window messages: work done off the window's thread
// posts its end to the window, whose procedure takes the result.
#ifndef HM_SHELL_VIEWER_MESSAGES_H
#define HM_SHELL_VIEWER_MESSAGES_H

#include "platform/win32.h"

// A route plan is ready; lParam is its job (route_planning.h).
const UINT kRoutePlannedMessage = WM_APP + 1;
// A dropped picture is decoded; lParam is its job (dropped_map.h).
const UINT kMapImportedMessage = WM_APP + 2;

#endif
