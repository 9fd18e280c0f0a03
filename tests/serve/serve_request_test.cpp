// What each request gets: the server's own paths, the Host check against
// rebinding, the token under --lan, and the answers' heads.
#include <gtest/gtest.h>

#include <string>

#include "serve/http_response.h"
#include "serve/serve_request.h"

namespace {

// Builds a request as ParseHttpHead would leave it, with one header and keep-alive on, so each
// case varies only method, path, query, Host and cookie.
HttpRequest Request(const char* method, const char* path, const char* query, const char* host,
                    const char* cookie = "")
{
    HttpRequest request;
    request.method = method;
    request.path = path;
    request.query = query;
    request.host = host;
    request.cookie = cookie;
    request.headerCount = 1;
    request.keepAlive = 1;
    return request;
}

// The loopback site: its token is empty, so none of its cases expects 403.
ServeSite Loopback()
{
    return ServeSite{"", "127.0.0.1", 1, 8086};
}

// The LAN site: it has a token, so every request must carry it by query or cookie before anything
// else is decided.
ServeSite Lan()
{
    return ServeSite{"s3cret", "192.168.5.7", 0, 8086};
}

struct DecisionCase {
    const char* name;
    ServeSite site;
    HttpRequest request;
    int status;
    ServeResource resource;
};

// Only GET and HEAD on the server's own paths are served. Paths that climb up, plain or
// percent-encoded, paths that start with two slashes, and paths naming a file or folder not on the
// list all give 404. Other methods give 405. A /near query without two finite numbers x and y
// gives 400.
TEST(ServeRequestTest, OnlyTheServersOwnPathsAnswer)
{
    const ServeSite l = Loopback();
    const char* h = "127.0.0.1:8086";
    const DecisionCase cases[] = {
        {"the page", l, Request("GET", "/", "", h), 200, kResourcePage},
        {"the page by HEAD", l, Request("HEAD", "/", "", h), 200, kResourcePage},
        {"the overlay with its size", l, Request("GET", "/overlay", "map=1&w=400", h), 200,
         kResourceOverlay},
        {"the map", l, Request("GET", "/map.jpg", "", h), 200, kResourceMap},
        {"the data", l, Request("GET", "/packages.json", "", h), 200, kResourcePackages},
        {"the stream", l, Request("GET", "/events", "", h), 200, kResourceEvents},
        {"a point's neighbours", l, Request("GET", "/near", "x=-12.5&y=300", h), 200,
         kResourceNear},
        {"Leaflet", l, Request("GET", "/leaflet/leaflet.js", "", h), 200, kResourceFile},
        {"a point that is no number", l, Request("GET", "/near", "x=a&y=1", h), 400,
         kResourceNone},
        {"a point that is not finite", l, Request("GET", "/near", "x=inf&y=1", h), 400,
         kResourceNone},
        {"a point with one half", l, Request("GET", "/near", "x=1", h), 400, kResourceNone},
        {"a path up", l, Request("GET", "/../etc/passwd", "", h), 404, kResourceNone},
        {"a path up, encoded", l, Request("GET", "/%2e%2e/%2e%2e/etc/passwd", "", h), 404,
         kResourceNone},
        {"an absolute path", l, Request("GET", "//etc/passwd", "", h), 404, kResourceNone},
        {"Leaflet's folder above", l, Request("GET", "/leaflet/../../HMmap.bmp", "", h), 404,
         kResourceNone},
        {"a file beside the page's", l, Request("GET", "/index.html", "", h), 404,
         kResourceNone},
        {"a file of a folder", l, Request("GET", "/leaflet/", "", h), 404, kResourceNone},
        {"a change", l, Request("POST", "/packages.json", "", h), 405, kResourceNone},
        {"a deletion", l, Request("DELETE", "/", "", h), 405, kResourceNone},
    };
    for (const DecisionCase& c : cases) {
        // DecideRequest chooses both the status and what to send; a refusal names no resource.
        ServeDecision decision = DecideRequest(&c.request, &c.site);
        EXPECT_EQ(decision.status, c.status) << c.name;
        EXPECT_EQ(decision.resource, c.resource) << c.name;
    }
}

// Under the LAN site the token comes first: an unknown path without it is 403, not 404. The token
// must match whole, neither shorter nor longer. A cookie counts only under the name hm_token.
TEST(ServeRequestTest, TheTokenIsAskedForUnderLanByQueryOrCookie)
{
    const ServeSite n = Lan();
    const char* h = "192.168.5.7:8086";
    const DecisionCase cases[] = {
        {"no token", n, Request("GET", "/", "", h), 403, kResourceNone},
        {"no token, unknown path", n, Request("GET", "/../x", "", h), 403, kResourceNone},
        {"a wrong token", n, Request("GET", "/", "token=s3cre", h), 403, kResourceNone},
        {"a longer token", n, Request("GET", "/", "token=s3cret1", h), 403, kResourceNone},
        {"the token", n, Request("GET", "/", "token=s3cret", h), 200, kResourcePage},
        {"the token among others", n, Request("GET", "/overlay", "map=1&token=s3cret", h), 200,
         kResourceOverlay},
        {"the cookie", n, Request("GET", "/events", "", h, "a=b; hm_token=s3cret"), 200,
         kResourceEvents},
        {"a wrong cookie", n, Request("GET", "/events", "", h, "hm_token=x"), 403,
         kResourceNone},
        {"a cookie of another name", n, Request("GET", "/", "", h, "token=s3cret"), 403,
         kResourceNone},
    };
    for (const DecisionCase& c : cases) {
        ServeDecision decision = DecideRequest(&c.request, &c.site);
        EXPECT_EQ(decision.status, c.status) << c.name;
        EXPECT_EQ(decision.resource, c.resource) << c.name;
    }
    // Only a token from the query sets grantsCookie; a request already carrying the cookie does
    // not get it again.
    HttpRequest byQuery = Request("GET", "/", "token=s3cret", h);
    EXPECT_TRUE(DecideRequest(&byQuery, &n).grantsCookie);
    HttpRequest byCookie = Request("GET", "/", "", h, "hm_token=s3cret");
    EXPECT_FALSE(DecideRequest(&byCookie, &n).grantsCookie);
}

// The Host must give the site's address, or localhost in any case on the loopback site, with
// exactly its port. No port counts as 80, and leading zeros in the port are accepted. An IPv6
// address is named in brackets, followed by a colon and the port.
TEST(ServeRequestTest, TheHostMustNameThisServer)
{
    const ServeSite l = Loopback();
    const ServeSite n = Lan();
    // An IPv6 loopback site, for the bracketed forms.
    const ServeSite six = ServeSite{"", "::1", 1, 8086};
    const struct {
        const char* host;
        const ServeSite* site;
        int named;
    } cases[] = {
        {"127.0.0.1:8086", &l, 1},
        {"localhost:8086", &l, 1},
        {"LOCALHOST:8086", &l, 1},
        {"127.0.0.1", &l, 0},         // port 80
        {"127.0.0.1:8087", &l, 0},
        {"127.0.0.1:08086", &l, 1},
        {"127.0.0.1:", &l, 0},
        {"127.0.0.1:80861", &l, 0},
        {"evil.example:8086", &l, 0},  // a rebound name
        {"127.0.0.2:8086", &l, 0},
        {"", &l, 0},
        {"192.168.5.7:8086", &n, 1},
        {"localhost:8086", &n, 0},     // not on a loopback connection
        {"127.0.0.1:8086", &n, 0},
        {"[::1]:8086", &six, 1},
        {"[::1]", &six, 0},
        {"[::1]x8086", &six, 0},
        {"[::1:8086", &six, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HostNamesSite(c.host, c.site), c.named) << c.host;
    }
    // A Host that names another server is refused with 421 Misdirected Request.
    HttpRequest rebound = Request("GET", "/", "", "evil.example:8086");
    EXPECT_EQ(DecideRequest(&rebound, &l).status, 421);
}

// Query keys match whole, so mytoken is not token, and an empty value is still found. Cookie pairs
// may have several blanks after the semicolon. SameToken needs equal length as well as equal
// bytes.
TEST(ServeRequestTest, QueriesAndCookiesGiveTheirValues)
{
    std::string value;
    EXPECT_TRUE(FindQueryValue("a=1&token=xy&b", "token", &value));
    EXPECT_EQ(value, "xy");
    EXPECT_TRUE(FindQueryValue("token=", "token", &value));
    EXPECT_EQ(value, "");
    EXPECT_FALSE(FindQueryValue("mytoken=1", "token", &value));
    EXPECT_FALSE(FindQueryValue("", "token", &value));
    EXPECT_TRUE(FindCookieValue("a=1;  hm_token=q", "hm_token", &value));
    EXPECT_EQ(value, "q");
    EXPECT_TRUE(SameToken("abc", "abc"));
    EXPECT_FALSE(SameToken("abc", "abd"));
    EXPECT_FALSE(SameToken("abc", "ab"));
}

TEST(ServeRequestTest, AnswersSayWhatTheyAreAndForbidTheRest)
{
    // The fourth argument is left empty and the fifth turns keep-alive on. Every head carries
    // nosniff and a default-src 'self' policy.
    std::string head = FormatResponseHead(200, "application/json", 12, "", 1);
    EXPECT_EQ(head.rfind("HTTP/1.1 200 OK\r\n", 0), 0u);
    EXPECT_NE(head.find("Content-Length: 12\r\n"), std::string::npos);
    EXPECT_NE(head.find("X-Content-Type-Options: nosniff\r\n"), std::string::npos);
    EXPECT_NE(head.find("Content-Security-Policy: default-src 'self'"), std::string::npos);
    // 26 bytes are "Connection: keep-alive" (22) and two CRLFs, so the head ends with them.
    EXPECT_EQ(head.substr(head.size() - 26), "Connection: keep-alive\r\n\r\n");
    // A length of -1, used for the event stream, leaves Content-Length out.
    std::string stream = FormatResponseHead(200, "text/event-stream", -1, "", 1);
    EXPECT_EQ(stream.find("Content-Length"), std::string::npos);
    // A refusal closes the connection and carries its text plus a newline as the body. 503 adds
    // Retry-After: 1, and 405 lists the allowed methods.
    std::string busy = FormatRefusal(503, "too many connections");
    EXPECT_EQ(busy.rfind("HTTP/1.1 503 Service Unavailable\r\n", 0), 0u);
    EXPECT_NE(busy.find("Retry-After: 1\r\n"), std::string::npos);
    EXPECT_NE(busy.find("Connection: close\r\n\r\ntoo many connections\n"), std::string::npos);
    EXPECT_NE(FormatRefusal(405, "no").find("Allow: GET, HEAD\r\n"), std::string::npos);
    // Each line of the data gets its own data: field, keeping its leading blank, and a blank line
    // ends the event.
    EXPECT_EQ(FormatStreamEvent("packages", "{\"a\": 1,\n \"b\": 2}"),
              "event: packages\ndata: {\"a\": 1,\ndata:  \"b\": 2}\n\n");
}

}  // namespace
