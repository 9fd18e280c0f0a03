// The heads of the server's answers and the messages of its live stream.
#ifndef HM_SERVE_HTTP_RESPONSE_H
#define HM_SERVE_HTTP_RESPONSE_H

#include <stddef.h>

#include <string>

// "HTTP/1.1 STATUS TEXT" and the headers every answer carries (no
// caching, no sniffing, no referrer, a content policy that lets the page
// load only its own server's files), then the type, the length, `extra`
// (whole header lines, each ending in CRLF, or empty) and the connection's
// fate. A length below 0 leaves Content-Length out: a stream.
std::string FormatResponseHead(int status, const char* contentType, long long length,
                               const std::string& extra, int keepAlive);

// A whole answer that refuses or explains: the status and a line of plain
// text, closing the connection.
std::string FormatRefusal(int status, const char* text);

// One message of the live stream: "event: NAME" and the data, a "data:"
// line for each of its lines, then a blank line.
std::string FormatStreamEvent(const char* name, const std::string& data);

#endif
