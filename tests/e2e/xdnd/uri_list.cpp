/*
 * Builds the text/uri-list of a file drop: AbsolutePath joins each path to the working directory
 * and drops empty and "." segments, FileUri percent-escapes the result byte by byte, and
 * FileUriList adds one CR LF-ended line per path.
 */
#include "tests/e2e/xdnd/uri_list.h"

std::string AbsolutePath(const std::string& path, const std::string& workingDir)
{
    std::string joined = (!path.empty() && path[0] == '/') ? path : workingDir + "/" + path;
    std::string result;
    size_t start = 0;
    // Looping while start equals the size also reads the segment after the last slash, so
    // "/home/x//./a.b" loses its empty and "." segments and becomes "/home/x/a.b".
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos) {
            end = joined.size();
        }
        std::string segment = joined.substr(start, end - start);
        if (!segment.empty() && segment != ".") {
            result += "/" + segment;
        }
        start = end + 1;
    }
    // A path that named a directory keeps saying so.
    if (result.empty() || (joined.size() > 1 && joined.back() == '/')) {
        result += "/";
    }
    return result;
}

static bool Unreserved(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

std::string FileUri(const std::string& absolutePath)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : absolutePath) {
        if (Unreserved(c) || c == '/') {
            uri += (char)c;
        } else {
            uri += '%';
            // Each byte gives two hex digits, high half first: a space (0x20) becomes %20, and the
            // byte 0xC3 becomes %C3.
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

std::string FileUriList(const std::vector<std::string>& paths, const std::string& workingDir)
{
    std::string list;
    for (const std::string& path : paths) {
        list += FileUri(AbsolutePath(path, workingDir)) + "\r\n";
    }
    return list;
}
