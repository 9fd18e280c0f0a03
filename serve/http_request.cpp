// A strict reader: anything a browser does not send is refused rather than
// guessed at. Lines end in CRLF; header names are tokens; no line folding.
#include "serve/http_request.h"

#include <string.h>

// The token characters are letters, digits and the listed punctuation. The '\0' test is needed
// because strchr would otherwise match the set's own terminator.
static int IsTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return 1;
    }
    return c != '\0' && strchr("!#$%&'*+-.^_`|~", c) != NULL;
}

// Visible ASCII and spaces, as header values and targets may hold; no
// control characters.
static int IsFieldText(const char* text, size_t length, int spaceAllowed)
{
    for (size_t i = 0; i < length; i++) {
        unsigned char c = (unsigned char)text[i];
        // Tab and space depend only on spaceAllowed: a target, checked with 0, may hold neither,
        // while a header value may hold both.
        if (c == '\t' || c == ' ') {
            if (!spaceAllowed) {
                return 0;
            }
        } else if (c < 0x21 || c == 0x7f) {
            return 0;
        }
    }
    return 1;
}

// Only the name's letters are folded, so wanted must be given in lowercase; "Host" as wanted would
// never match.
static int SameNameIgnoringCase(const char* name, size_t length, const char* wanted)
{
    if (strlen(wanted) != length) {
        return 0;
    }
    for (size_t i = 0; i < length; i++) {
        char a = name[i];
        char b = wanted[i];
        if (a >= 'A' && a <= 'Z') {
            a = (char)(a - 'A' + 'a');
        }
        if (a != b) {
            return 0;
        }
    }
    return 1;
}

// An all-blank value gives an empty string, because length stops shrinking at begin.
static std::string Trimmed(const char* text, size_t length)
{
    size_t begin = 0;
    while (begin < length && (text[begin] == ' ' || text[begin] == '\t')) {
        begin++;
    }
    while (length > begin && (text[length - 1] == ' ' || text[length - 1] == '\t')) {
        length--;
    }
    return std::string(text + begin, length - begin);
}

static std::string Lowered(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = (char)(c - 'A' + 'a');
        }
    }
    return text;
}

// "GET /path?query HTTP/1.1"
static HttpHeadResult ParseRequestLine(const char* line, size_t length, const HttpLimits* limits,
                                       HttpRequest* request, int* http11)
{
    size_t methodEnd = 0;
    while (methodEnd < length && IsTokenChar(line[methodEnd])) {
        methodEnd++;
    }
    // The method must be followed by exactly one space; in "GET  /", the target would begin with a
    // space, and the empty target that results is refused below.
    if (methodEnd == 0 || methodEnd >= length || line[methodEnd] != ' ') {
        return kHeadBad;
    }
    const char* target = line + methodEnd + 1;
    const char* space = (const char*)memchr(target, ' ', length - methodEnd - 1);
    if (space == NULL) {
        return kHeadBad;
    }
    size_t targetLength = (size_t)(space - target);
    if (targetLength == 0 || target[0] != '/' || !IsFieldText(target, targetLength, 0)) {
        return kHeadBad;
    }
    // The target's text is checked before its size, so an oversized target holding a control
    // character gets 400, not 431.
    if (targetLength > limits->maxTargetBytes) {
        return kHeadTooLarge;
    }
    const char* version = space + 1;
    size_t versionLength = length - (size_t)(version - line);
    // Only "HTTP/1.0" and "HTTP/1.1" pass. "HTTP/2.0" and "HTTP/1.10" begin with "HTTP/" and get
    // 505; anything else gets 400.
    if (versionLength != 8 || memcmp(version, "HTTP/1.", 7) != 0) {
        return versionLength >= 5 && memcmp(version, "HTTP/", 5) == 0 ? kHeadBadVersion
                                                                       : kHeadBad;
    }
    if (version[7] != '0' && version[7] != '1') {
        return kHeadBadVersion;
    }
    *http11 = version[7] == '1';
    request->method.assign(line, methodEnd);
    // Only the first '?' splits the target: "/near?x=1?y" gives path "/near" and query "x=1?y",
    // and a trailing '?' gives an empty query.
    const char* question = (const char*)memchr(target, '?', targetLength);
    size_t pathLength = question != NULL ? (size_t)(question - target) : targetLength;
    request->path.assign(target, pathLength);
    request->query = question != NULL ? std::string(question + 1, targetLength - pathLength - 1)
                                      : std::string();
    return kHeadComplete;
}

// One "Name: value" line into the request's fields.
static HttpHeadResult ParseHeaderLine(const char* line, size_t length, HttpRequest* request,
                                      int* hostSeen, int* connectionClose, int* connectionKeep)
{
    size_t nameEnd = 0;
    while (nameEnd < length && IsTokenChar(line[nameEnd])) {
        nameEnd++;
    }
    if (nameEnd == 0 || nameEnd >= length || line[nameEnd] != ':') {
        return kHeadBad;  // also folded lines, which begin with a space
    }
    const char* value = line + nameEnd + 1;
    size_t valueLength = length - nameEnd - 1;
    if (!IsFieldText(value, valueLength, 1)) {
        return kHeadBad;
    }
    std::string text = Trimmed(value, valueLength);
    if (SameNameIgnoringCase(line, nameEnd, "host")) {
        // A second Host header makes the whole request bad, rather than letting either value win.
        if (*hostSeen) {
            return kHeadBad;
        }
        *hostSeen = 1;
        request->host = text;
    } else if (SameNameIgnoringCase(line, nameEnd, "cookie")) {
        // Cookie headers are joined in arrival order, so the cookie lookup searches one list.
        request->cookie += request->cookie.empty() ? text : "; " + text;
    } else if (SameNameIgnoringCase(line, nameEnd, "connection")) {
        // The match is a substring search on the lowered value, so "Close" counts, and
        // "keep-alive, Upgrade" counts as keep-alive.
        std::string lowered = Lowered(text);
        *connectionClose |= lowered.find("close") != std::string::npos;
        *connectionKeep |= lowered.find("keep-alive") != std::string::npos;
    } else if (SameNameIgnoringCase(line, nameEnd, "content-length")) {
        // Only digits are allowed, and any digit other than 0 means a body: "00" passes, while
        // "05" gets 413.
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
            return kHeadBad;
        }
        if (text.find_first_not_of('0') != std::string::npos) {
            return kHeadHasBody;
        }
    } else if (SameNameIgnoringCase(line, nameEnd, "transfer-encoding")) {
        // Any Transfer-Encoding, whatever its value, is treated as a body.
        return kHeadHasBody;
    }
    return kHeadComplete;
}

HttpHeadResult ParseHttpHead(const char* data, size_t length, const HttpLimits* limits,
                             HttpRequest* request, size_t* headBytes)
{
    // Where the head ends, if it does within the limit.
    size_t limit = length < limits->maxHeadBytes ? length : limits->maxHeadBytes;
    size_t end = 0;
    int lines = 0;
    // The scan stays within the limit; the blank line is found at the first CRLF of a CRLFCRLF
    // pair, and the check that i + 3 < limit keeps both reads in range.
    for (size_t i = 0; i + 1 < limit; i++) {
        if (data[i] != '\r' || data[i + 1] != '\n') {
            continue;
        }
        if (i + 3 < limit && data[i + 2] == '\r' && data[i + 3] == '\n') {
            end = i + 4;
            break;
        }
        // Headers are counted as they come, so a flood of them is refused
        // without waiting for its end.
        if (++lines > limits->maxHeaders + 1) {
            // The +1 allows for the request line's own CRLF. With maxHeaders at 40, a 42nd line
            // end before the blank line refuses the head; one header over the limit still passes
            // this scan and is caught by headerCount below.
            return kHeadTooLarge;
        }
    }
    if (end == 0) {
        // With no blank line in sight, once length reaches maxHeadBytes the end could only lie
        // past the limit, so the head is too large; below that, more bytes may complete it.
        return length >= limits->maxHeadBytes ? kHeadTooLarge : kHeadNeedMore;
    }
    // Every field is reset first, so no value from an earlier call survives when the same
    // HttpRequest is parsed again.
    request->method.clear();
    request->path.clear();
    request->query.clear();
    request->host.clear();
    request->cookie.clear();
    request->headerCount = 0;
    request->keepAlive = 0;
    const char* lineStart = data;
    const char* headEnd = data + end - 2;  // at the blank line's CRLF
    const char* lineEnd = (const char*)memchr(lineStart, '\r', (size_t)(headEnd - lineStart));
    int http11 = 0;
    HttpHeadResult result =
        ParseRequestLine(lineStart, (size_t)(lineEnd - lineStart), limits, request, &http11);
    if (result != kHeadComplete) {
        return result;
    }
    int hostSeen = 0;
    int connectionClose = 0;
    int connectionKeep = 0;
    lineStart = lineEnd + 2;
    while (lineStart < headEnd) {
        lineEnd = (const char*)memchr(lineStart, '\r', (size_t)(headEnd - lineStart));
        if (lineEnd == NULL || lineEnd[1] != '\n') {
            return kHeadBad;  // a lone CR inside a line
        }
        // headerCount counts the header lines actually parsed and enforces the exact limit that
        // the earlier scan only approximates.
        if (++request->headerCount > limits->maxHeaders) {
            return kHeadTooLarge;
        }
        result = ParseHeaderLine(lineStart, (size_t)(lineEnd - lineStart), request, &hostSeen,
                                 &connectionClose, &connectionKeep);
        if (result != kHeadComplete) {
            return result;
        }
        lineStart = lineEnd + 2;
    }
    // HTTP/1.1 requires a Host header; HTTP/1.0 may leave it out.
    if (http11 && !hostSeen) {
        return kHeadBad;
    }
    // HTTP/1.1 stays open unless close is asked for. HTTP/1.0 stays open only when keep-alive is
    // asked for and close is not.
    request->keepAlive = http11 ? !connectionClose : connectionKeep && !connectionClose;
    *headBytes = end;
    return kHeadComplete;
}

int HttpHeadStatus(HttpHeadResult result)
{
    // kHeadNeedMore, kHeadBad and kHeadComplete all fall through to 400.
    switch (result) {
    case kHeadTooLarge:
        return 431;
    case kHeadHasBody:
        return 413;
    case kHeadBadVersion:
        return 505;
    default:
        return 400;
    }
}
