/*
 * Checks AbsolutePath and FileUri against tables of inputs and expected results, each failure
 * naming its input path, and FileUriList on one relative and one absolute path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/xdnd/uri_list.h"

namespace {

struct PathCase {
    const char* path;
    const char* workingDir;
    const char* absolute;
};

// "../a.b" keeps its "..", "." against "/" leaves only the root, and a trailing slash survives the
// joining.
const PathCase kPaths[] = {
    {"/tmp/a.b", "/home/x", "/tmp/a.b"},
    {"a.b", "/home/x", "/home/x/a.b"},
    {"./a.b", "/home/x", "/home/x/a.b"},
    {"sub//./a.b", "/home/x/", "/home/x/sub/a.b"},
    {"../a.b", "/home/x", "/home/x/../a.b"},
    {"/", "/home/x", "/"},
    {"sub/", "/home/x", "/home/x/sub/"},
    {".", "/", "/"},
};

TEST(AbsolutePathTest, JoinsAndTidies)
{
    for (const PathCase& c : kPaths) {
        EXPECT_EQ(AbsolutePath(c.path, c.workingDir), c.absolute) << c.path;
    }
}

struct UriCase {
    const char* path;
    const char* uri;
};

const UriCase kUris[] = {
    {"/tmp/demo.b", "file:///tmp/demo.b"},
    {"/a b/c", "file:///a%20b/c"},
    {"/save #1 100%.b", "file:///save%20%231%20100%25.b"},
    {"/x?y&z=1;q", "file:///x%3Fy%26z%3D1%3Bq"},
    {"/M\xc3\xbc" "ller~_-.b", "file:///M%C3%BCller~_-.b"},
    {"/line\nbreak\r", "file:///line%0Abreak%0D"},
};

TEST(FileUriTest, EscapesWhatAnAddressCannotHold)
{
    for (const UriCase& c : kUris) {
        EXPECT_EQ(FileUri(c.path), c.uri) << c.path;
    }
}

TEST(FileUriListTest, OneLinePerFileEndedByCrLf)
{
    std::vector<std::string> paths = {"a.b", "/tmp/c d.b"};
    // "a.b" is joined to "/w", the space becomes %20, and the last line ends in CR LF as well.
    EXPECT_EQ(FileUriList(paths, "/w"), "file:///w/a.b\r\nfile:///tmp/c%20d.b\r\n");
}

}  // namespace
