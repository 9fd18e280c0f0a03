// hm-package-tool run in the test's own process, exactly as its main runs
// it, with its output caught: what the tool prints, and its status, with no
// process started.
#ifndef HM_TESTS_SUPPORT_TOOL_IN_PROCESS_H
#define HM_TESTS_SUPPORT_TOOL_IN_PROCESS_H

#include <string>
#include <vector>

#include "tests/support/tool_runner.h"

// args are the tool's arguments, the command first; `outFile` as for
// RunCaptured.
ToolResult RunTool(const std::vector<std::string>& args, const std::string& outFile = "");

#endif
