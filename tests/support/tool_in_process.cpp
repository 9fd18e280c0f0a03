#include "tests/support/tool_in_process.h"

#include "tools/package_tool/commands.h"

ToolResult RunTool(const std::vector<std::string>& args, const std::string& outFile)
{
    // The tool may keep pointers into its arguments: they live as long as
    // the run.
    std::vector<std::string> words = {"hm-package-tool"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(&word[0]);
    }
    argv.push_back(nullptr);
    return RunCaptured([&]() { return RunPackageTool((int)words.size(), argv.data()); }, outFile);
}
