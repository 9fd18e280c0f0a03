// The serve command's network loop: one thread that accepts, reads, answers
// and streams without ever waiting on a client, the follower on its timer
// in the same loop, and a worker thread beside it that answers the
// questions for a point's nearest packages and route.
#ifndef HM_TOOLS_PACKAGE_TOOL_SERVE_SERVER_H
#define HM_TOOLS_PACKAGE_TOOL_SERVE_SERVER_H

#include <string>

#include "serve/serve_request.h"

// Everything the server sends that does not change while it runs, loaded
// before it starts: nothing is read from the disk afterwards but the
// followed savegame.
struct ServeContent {
    std::string page;     // "/"
    std::string overlay;  // "/overlay"
    std::string files[kServeFileCount];  // kServeFileNames, in order
    std::string map;      // "/map.jpg"
};

struct ServeSetup {
    const char* savegamePath;
    int port;  // 0: any free port
    int lan;   // all interfaces, with a token
};

// Reads the savegame and serves until Ctrl+C (or the console's close).
// Returns the exit status: 1 when the savegame cannot be read or the port
// cannot be had.
int RunServer(const ServeSetup* setup, const ServeContent* content);

#endif
