/*
 * Decides what to do with a parsed request head. It checks, in this order, that the Host names
 * this site, that the token matches in the query or the hm_token cookie, and that the method is
 * GET or HEAD. It then maps the path to a resource; /near also needs finite x and y in the query.
 * The resulting ServeDecision has status 200 for a known resource and the refusal status
 * otherwise. A token taken from the query sets grantsCookie, so the answer can set the cookie.
 */
#include "serve/serve_request.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

const char* const kServeFileNames[kServeFileCount] = {
    "/page.js", "/overlay.js", "/map_view.js", "/style.css", "/leaflet/leaflet.js",
    "/leaflet/leaflet.css",
};

static const char kTokenName[] = "token";
static const char kCookieName[] = "hm_token";

// Every byte is compared whatever differences turn up, so the running time depends only on the
// length, not on where the first difference lies.
int SameToken(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return 0;
    }
    unsigned char differ = 0;
    for (size_t i = 0; i < a.size(); i++) {
        differ |= (unsigned char)(a[i] ^ b[i]);
    }
    return differ == 0;
}

// Each separator-delimited piece is matched after its leading spaces are skipped, and the first
// piece of the form name= wins, with its value kept untrimmed. For example, "a=1; token=x" split
// on ';' gives "x", "token=" gives an empty value, and a bare "token" is skipped.
static int FindPairValue(const std::string& text, char separator, const char* name,
                         std::string* value)
{
    size_t nameLength = strlen(name);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        size_t begin = start;
        while (begin < end && text[begin] == ' ') {
            begin++;
        }
        if (end - begin > nameLength && text.compare(begin, nameLength, name) == 0 &&
            text[begin + nameLength] == '=') {
            *value = text.substr(begin + nameLength + 1, end - begin - nameLength - 1);
            return 1;
        }
        start = end + 1;
    }
    return 0;
}

int FindQueryValue(const std::string& query, const char* name, std::string* value)
{
    return FindPairValue(query, '&', name, value);
}

int FindCookieValue(const std::string& cookie, const char* name, std::string* value)
{
    return FindPairValue(cookie, ';', name, value);
}

int HostNamesSite(const std::string& host, const ServeSite* site)
{
    std::string name;
    std::string port;
    // A Host header may be "[address]:port", "name:port" or a bare name; the brackets are stripped
    // from the name.
    if (!host.empty() && host[0] == '[') {
        size_t close = host.find(']');
        if (close == std::string::npos) {
            return 0;
        }
        name = host.substr(1, close - 1);
        if (close + 1 < host.size()) {
            if (host[close + 1] != ':') {
                return 0;
            }
            port = host.substr(close + 2);
        }
    } else {
        size_t colon = host.find(':');
        name = host.substr(0, colon);
        if (colon != std::string::npos) {
            port = host.substr(colon + 1);
        }
    }
    // A browser leaves the port out only when it is the scheme's own.
    int portNumber = 80;
    // A colon with nothing after it, as in "host:", is refused. Ports longer than five digits are
    // refused too, so atoi never overflows; a value such as 99999 simply fails to match the site's
    // port.
    if (!port.empty() || host.find(':') != std::string::npos) {
        if (port.empty() || port.size() > 5 ||
            port.find_first_not_of("0123456789") != std::string::npos) {
            return 0;
        }
        portNumber = atoi(port.c_str());
    }
    if (portNumber != site->port) {
        return 0;
    }
    // Only the name is lowercased, so a match requires site->localAddress to be held in lowercase.
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') {
            c = (char)(c - 'A' + 'a');
        }
    }
    if (name == site->localAddress) {
        return 1;
    }
    // "localhost" is accepted only when the site is loopback.
    return site->loopback && name == "localhost";
}

// A finite float that is all of text.
static int ParseNumber(const std::string& text, float* value)
{
    // The 32-character cap bounds what strtof reads. "1e40" overflows to infinity and "1.5x"
    // leaves text after the number, so both are refused.
    if (text.empty() || text.size() > 32) {
        return 0;
    }
    char* end = NULL;
    *value = strtof(text.c_str(), &end);
    return *end == '\0' && isfinite(*value);
}

static ServeDecision Refused(int status)
{
    ServeDecision decision;
    // Zeroing the whole decision leaves headOnly, grantsCookie, x, y and file at 0 in every
    // refusal.
    memset(&decision, 0, sizeof decision);
    decision.status = status;
    decision.resource = kResourceNone;
    return decision;
}

ServeDecision DecideRequest(const HttpRequest* request, const ServeSite* site)
{
    // The host is checked first, so a wrong host gets 421 even with a valid token.
    if (!HostNamesSite(request->host, site)) {
        return Refused(421);
    }
    int grantsCookie = 0;
    if (!site->token.empty()) {
        std::string given;
        // A matching query token wins and sets grantsCookie; otherwise the cookie must match, else
        // the answer is 403. With an empty site token, every request passes this check.
        if (FindQueryValue(request->query, kTokenName, &given) && SameToken(given, site->token)) {
            grantsCookie = 1;
        } else if (!(FindCookieValue(request->cookie, kCookieName, &given) &&
                     SameToken(given, site->token))) {
            return Refused(403);
        }
    }
    // The method is checked only after access, so a POST without a valid token gets 403, not 405.
    int headOnly = request->method == "HEAD";
    if (request->method != "GET" && !headOnly) {
        return Refused(405);
    }
    ServeDecision decision = Refused(404);
    decision.headOnly = headOnly;
    decision.grantsCookie = grantsCookie;
    const std::string& path = request->path;
    if (path == "/") {
        decision.resource = kResourcePage;
    } else if (path == "/overlay") {
        decision.resource = kResourceOverlay;
    } else if (path == "/map.jpg") {
        decision.resource = kResourceMap;
    } else if (path == "/packages.json") {
        decision.resource = kResourcePackages;
    } else if (path == "/events") {
        decision.resource = kResourceEvents;
    } else if (path == "/near") {
        std::string x;
        std::string y;
        // x and y must both be present and parse as finite numbers; otherwise the answer is 400
        // and the resource stays kResourceNone.
        if (!FindQueryValue(request->query, "x", &x) || !FindQueryValue(request->query, "y", &y) ||
            !ParseNumber(x, &decision.x) || !ParseNumber(y, &decision.y)) {
            decision.status = 400;
            return decision;
        }
        decision.resource = kResourceNear;
    } else {
        // A path equal to one of the kServeFileNames becomes a file resource with that index; any
        // other path stays at 404.
        for (int i = 0; i < kServeFileCount; i++) {
            if (path == kServeFileNames[i]) {
                decision.resource = kResourceFile;
                decision.file = i;
            }
        }
    }
    if (decision.resource != kResourceNone) {
        decision.status = 200;
    }
    return decision;
}

const char* HttpStatusText(int status)
{
    // Statuses without a case here read "Error".
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 421:
        return "Misdirected Request";
    case 431:
        return "Request Header Fields Too Large";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Error";
    }
}
