// What the server does with a request whose head was read: which of its
// own resources it asks for, or which refusal it gets. Only the paths in
// the server's table exist; nothing is looked up on the disk, so no name in
// a request can reach a file. Pure: the request and the connection's facts
// come in as parameters.
#ifndef HM_SERVE_SERVE_REQUEST_H
#define HM_SERVE_SERVE_REQUEST_H

#include <string>

#include "serve/http_request.h"

enum ServeResource {
    kResourceNone = 0,  // refused: see the status
    kResourcePage,      // "/": the map page
    kResourceOverlay,   // "/overlay": the streaming overlay
    kResourceFile,      // one of the page's files, by ServeDecision::file
    kResourceMap,       // "/map.jpg": the map picture
    kResourcePackages,  // "/packages.json"
    kResourceEvents,    // "/events": the live stream of changes
    kResourceNear,      // "/near?x=X&y=Y": the nearest packages and the route from a point
};

// The page's own files, served from memory under these names.
constexpr int kServeFileCount = 6;
extern const char* const kServeFileNames[kServeFileCount];

// What is known of the connection a request came on.
struct ServeSite {
    std::string token;         // empty: the server asks for none (loopback only)
    std::string localAddress;  // the address the client reached, as text ("127.0.0.1")
    int loopback;              // that address is a loopback address
    int port;
};

struct ServeDecision {
    int status;  // 200, or the refusal's status
    ServeResource resource;
    int file;          // for kResourceFile: the index into kServeFileNames
    int headOnly;      // HEAD: the answer's head without its body
    int grantsCookie;  // the token came in the query: give it as a cookie too
    float x;           // for kResourceNear
    float y;
};

// The checks in order: the Host header names this server (421), the token
// (403), the method (405), the path (404), the query of /near (400).
ServeDecision DecideRequest(const HttpRequest* request, const ServeSite* site);

// Whether `host` (a Host header: "name", "name:port", "[v6]:port") names
// this server: its port, and the address the client reached, or
// "localhost" on a loopback connection. A name any DNS could answer for
// another address (rebinding) is refused.
int HostNamesSite(const std::string& host, const ServeSite* site);

// The value of `name` in a query ("a=1&b=2") or a cookie header
// ("a=1; b=2"), as sent; 0 when it is not there.
int FindQueryValue(const std::string& query, const char* name, std::string* value);
int FindCookieValue(const std::string& cookie, const char* name, std::string* value);

// Compares two tokens in a time that does not tell how much of them agrees.
int SameToken(const std::string& a, const std::string& b);

// The reason phrase of a status the server uses ("Not Found").
const char* HttpStatusText(int status);

#endif
