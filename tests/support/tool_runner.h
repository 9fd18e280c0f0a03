// Runs a command-line program and collects its exit status and output.
#ifndef HM_TESTS_SUPPORT_TOOL_RUNNER_H
#define HM_TESTS_SUPPORT_TOOL_RUNNER_H

#include <functional>
#include <string>
#include <vector>

struct ToolResult {
    int status;
    std::string out;
    std::string err;
};

// The bytes of a file; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);

ToolResult RunProgram(const std::string& program, const std::vector<std::string>& args);

// Runs `body` in this process with its standard output and error caught
// (at the level of the file descriptors, so that whatever writes to them is
// caught); `outFile` names a file that standard output goes to instead,
// such as /dev/full. The status is body's result.
ToolResult RunCaptured(const std::function<int()>& body, const std::string& outFile = "");

// The lines of a program's output, without their line ends.
std::vector<std::string> Lines(const std::string& text);

#endif
