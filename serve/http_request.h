// The head of an HTTP/1.1 request as the server reads it: the request line
// and the headers it needs, checked against limits before anything else
// happens. The server answers GET and HEAD only; a request with a body is
// refused, so the head is all there is to read.
#ifndef HM_SERVE_HTTP_REQUEST_H
#define HM_SERVE_HTTP_REQUEST_H

#include <stddef.h>

#include <string>

// How much of a request the server accepts.
struct HttpLimits {
    size_t maxHeadBytes;  // request line, headers and the blank line
    int maxHeaders;
    size_t maxTargetBytes;
};

// The limits the server keeps: a browser's request heads are well under
// 2 KB with a dozen headers.
constexpr HttpLimits kServeHttpLimits = {8192, 40, 2048};

enum HttpHeadResult {
    kHeadNeedMore = 0,   // no blank line yet, and still within the limit
    kHeadComplete,       // *request is filled; *headBytes is the head's length
    kHeadBad,            // 400: not a request this server understands
    kHeadTooLarge,       // 431: the head, or its number of headers, is over a limit
    kHeadHasBody,        // 413: a body (Content-Length above 0, or chunks)
    kHeadBadVersion,     // 505: not HTTP/1.0 or HTTP/1.1
};

struct HttpRequest {
    std::string method;
    std::string path;   // the target up to '?', as sent (no decoding)
    std::string query;  // after '?', empty when none
    std::string host;   // the Host header; empty when none was sent
    std::string cookie; // every Cookie header, joined with "; "
    int headerCount;
    int keepAlive;      // the connection stays open after the answer
};

// Reads the head at the start of data[0 .. length - 1]. kHeadNeedMore asks
// for more bytes; every other result is final. A head over the limits is
// refused as soon as the bytes show it, not when it ends.
HttpHeadResult ParseHttpHead(const char* data, size_t length, const HttpLimits* limits,
                             HttpRequest* request, size_t* headBytes);

// The HTTP status a refused head is answered with (400, 431, 413, 505).
int HttpHeadStatus(HttpHeadResult result);

#endif
