// The request head reader against what browsers send and what attackers
// send instead.
#include <gtest/gtest.h>

#include <string>

#include "serve/http_request.h"

namespace {

// A head, the result ParseHttpHead must give it, and a name printed with any failure.
struct HeadCase {
    const char* name;
    std::string head;
    HttpHeadResult result;
};

// Parses with kServeHttpLimits, the limits the server itself uses, so the sizes and counts below
// are the server's.
HttpHeadResult Parse(const std::string& head, HttpRequest* request, size_t* used)
{
    return ParseHttpHead(head.data(), head.size(), &kServeHttpLimits, request, used);
}

// Builds count distinct header lines, X-Field-0 onward, each ending in CRLF.
std::string Headers(int count)
{
    std::string text;
    for (int i = 0; i < count; i++) {
        text += "X-Field-" + std::to_string(i) + ": v\r\n";
    }
    return text;
}

TEST(HttpRequestTest, HeadsAreReadOrRefusedWithTheRightReason)
{
    // NeedMore is only for a head that could still become whole. A limit already passed gives
    // TooLarge at once, as with 60 headers or 8200 bytes of one line without the blank line. Host
    // plus 39 headers, 40 lines in all, is read; Host plus 40 is refused.
    const HeadCase cases[] = {
        {"a browser's GET", "GET /page.js?a=1 HTTP/1.1\r\nHost: 127.0.0.1:8086\r\n\r\n",
         kHeadComplete},
        {"HTTP/1.0 needs no Host", "GET / HTTP/1.0\r\n\r\n", kHeadComplete},
        {"not yet ended", "GET / HTTP/1.1\r\nHost: a\r\n", kHeadNeedMore},
        {"only a part of the line", "GE", kHeadNeedMore},
        {"HTTP/1.1 without Host", "GET / HTTP/1.1\r\n\r\n", kHeadBad},
        {"two Hosts", "GET / HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", kHeadBad},
        {"a target that is no path", "GET http://evil/ HTTP/1.1\r\nHost: a\r\n\r\n", kHeadBad},
        {"a target with a control byte", "GET /a\x01 HTTP/1.1\r\nHost: a\r\n\r\n", kHeadBad},
        {"a folded header", "GET / HTTP/1.1\r\nHost: a\r\n b\r\n\r\n", kHeadBad},
        {"a space before the colon", "GET / HTTP/1.1\r\nHost : a\r\n\r\n", kHeadBad},
        {"a lone CR", "GET / HTTP/1.1\r\nHost: a\rb\r\n\r\n", kHeadBad},
        {"HTTP/2 in words", "GET / HTTP/2.0\r\nHost: a\r\n\r\n", kHeadBadVersion},
        {"HTTP/1.2", "GET / HTTP/1.2\r\nHost: a\r\n\r\n", kHeadBadVersion},
        {"a body by length", "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 5\r\n\r\n",
         kHeadHasBody},
        {"a length of nought is no body",
         "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: 00\r\n\r\n", kHeadComplete},
        {"a length that is no number", "GET / HTTP/1.1\r\nHost: a\r\nContent-Length: -1\r\n\r\n",
         kHeadBad},
        {"chunks", "GET / HTTP/1.1\r\nHost: a\r\nTransfer-Encoding: chunked\r\n\r\n",
         kHeadHasBody},
        {"as many headers as allowed", "GET / HTTP/1.1\r\nHost: a\r\n" + Headers(39) + "\r\n",
         kHeadComplete},
        {"one header too many", "GET / HTTP/1.1\r\nHost: a\r\n" + Headers(40) + "\r\n",
         kHeadTooLarge},
        {"too many headers, not yet ended", "GET / HTTP/1.1\r\n" + Headers(60), kHeadTooLarge},
        {"a head over 8 KB", "GET / HTTP/1.1\r\nX: " + std::string(9000, 'a') + "\r\n\r\n",
         kHeadTooLarge},
        {"8 KB of one header, not yet ended", "GET / HTTP/1.1\r\nX: " + std::string(8200, 'a'),
         kHeadTooLarge},
        {"a target over 2 KB", "GET /" + std::string(3000, 'a') + " HTTP/1.1\r\nHost: a\r\n\r\n",
         kHeadTooLarge},
    };
    for (const HeadCase& c : cases) {
        // A fresh request for each case, so nothing carries over from the one before.
        HttpRequest request;
        size_t used = 0;
        EXPECT_EQ(Parse(c.head, &request, &used), c.result) << c.name;
        // used is checked only on whole heads, where it must cover the text up to and including
        // the blank line.
        if (c.result == kHeadComplete) {
            EXPECT_EQ(used, c.head.size()) << c.name;
        }
    }
}

TEST(HttpRequestTest, TheFieldsThatMatterAreKept)
{
    // The Host name matches in any case and its value loses its blanks. The two Cookie lines join
    // with "; ". The text after the blank line starts the next request.
    std::string head =
        "HEAD /near?x=1&y=2 HTTP/1.1\r\nhOsT:  127.0.0.1:9  \r\nCookie: a=1\r\n"
        "Cookie: hm_token=abc\r\nConnection: close\r\n\r\nGET /next";
    HttpRequest request;
    size_t used = 0;
    ASSERT_EQ(Parse(head, &request, &used), kHeadComplete);
    // 9 is the length of "GET /next".
    EXPECT_EQ(used, head.size() - 9);  // the next request stays for later
    EXPECT_EQ(request.method, "HEAD");
    EXPECT_EQ(request.path, "/near");
    EXPECT_EQ(request.query, "x=1&y=2");
    EXPECT_EQ(request.host, "127.0.0.1:9");
    EXPECT_EQ(request.cookie, "a=1; hm_token=abc");
    // headerCount counts every header line: Host, both Cookies and Connection.
    EXPECT_EQ(request.headerCount, 4);
    EXPECT_FALSE(request.keepAlive);
}

// HTTP/1.1 keeps the connection unless Connection says close, in any case. HTTP/1.0 closes it
// unless told keep-alive.
TEST(HttpRequestTest, ConnectionsAreKeptAsEachVersionSays)
{
    const struct {
        const char* head;
        int keepAlive;
    } cases[] = {
        {"GET / HTTP/1.1\r\nHost: a\r\n\r\n", 1},
        {"GET / HTTP/1.1\r\nHost: a\r\nConnection: Close\r\n\r\n", 0},
        {"GET / HTTP/1.0\r\n\r\n", 0},
        {"GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", 1},
    };
    for (const auto& c : cases) {
        HttpRequest request;
        size_t used = 0;
        ASSERT_EQ(Parse(c.head, &request, &used), kHeadComplete) << c.head;
        EXPECT_EQ(request.keepAlive, c.keepAlive) << c.head;
    }
}

// Each refusal maps to its standard status: 400 Bad Request, 431 Request Header Fields Too Large,
// 413 Content Too Large for a body, and 505 HTTP Version Not Supported.
TEST(HttpRequestTest, EveryRefusalHasItsStatus)
{
    EXPECT_EQ(HttpHeadStatus(kHeadBad), 400);
    EXPECT_EQ(HttpHeadStatus(kHeadTooLarge), 431);
    EXPECT_EQ(HttpHeadStatus(kHeadHasBody), 413);
    EXPECT_EQ(HttpHeadStatus(kHeadBadVersion), 505);
}

}  // namespace
