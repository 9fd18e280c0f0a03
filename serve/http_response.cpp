/*
 * Builds the text the server writes: response heads carrying fixed security headers, whole
 * plain-text refusals built on such a head, and the messages of the live event stream. A refusal
 * always closes the connection.
 */
#include "serve/http_response.h"

#include <stdio.h>

#include "serve/serve_request.h"

std::string FormatResponseHead(int status, const char* contentType, long long length,
                               const std::string& extra, int keepAlive)
{
    char line[160];
    snprintf(line, sizeof line, "HTTP/1.1 %d %s\r\n", status, HttpStatusText(status));
    std::string head = line;
    head += "Cache-Control: no-store\r\n"
            "X-Content-Type-Options: nosniff\r\n"
            "Referrer-Policy: no-referrer\r\n"
            "Content-Security-Policy: default-src 'self'; img-src 'self' data:; "
            "style-src 'self' 'unsafe-inline'\r\n";
    head += "Content-Type: ";
    head += contentType;
    head += "\r\n";
    if (length >= 0) {
        snprintf(line, sizeof line, "Content-Length: %lld\r\n", length);
        head += line;
    }
    head += extra;
    head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    return head;
}

std::string FormatRefusal(int status, const char* text)
{
    std::string body = text;
    body += "\n";
    // Only 405 lists the allowed methods, and only 503 asks the client to retry after a second.
    std::string extra = status == 405 ? "Allow: GET, HEAD\r\n" : "";
    if (status == 503) {
        extra += "Retry-After: 1\r\n";
    }
    return FormatResponseHead(status, "text/plain; charset=utf-8", (long long)body.size(), extra,
                              0) +
           body;
}

std::string FormatStreamEvent(const char* name, const std::string& data)
{
    std::string message = "event: ";
    message += name;
    message += "\n";
    size_t start = 0;
    // Using <= lets the loop run once past a final newline, so "a\n" gives "data: a" and then an
    // empty "data: " line. Empty data still gives one "data: " line.
    while (start <= data.size()) {
        size_t end = data.find('\n', start);
        if (end == std::string::npos) {
            end = data.size();
        }
        message += "data: ";
        message.append(data, start, end - start);
        message += "\n";
        start = end + 1;
    }
    message += "\n";
    return message;
}
