// Runs a command-line program and collects its exit status and output.
#ifndef HM_TESTS_SUPPORT_TOOL_RUNNER_H
#define HM_TESTS_SUPPORT_TOOL_RUNNER_H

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

// The lines of a program's output, without their line ends.
std::vector<std::string> Lines(const std::string& text);

#endif
