// What the command-line tests of hm-package-tool share: an argument vector
// made from strings, and a usage error's text as the tool prints it.
#ifndef HM_TESTS_TOOLS_COMMAND_LINE_TEXT_H
#define HM_TESTS_TOOLS_COMMAND_LINE_TEXT_H

#include <string>
#include <vector>

#include "tools/package_tool/command_line.h"

// argv for a parser: writable copies of the strings, alive as long as this.
class ArgumentVector {
public:
    explicit ArgumentVector(const std::vector<std::string>& args);
    int count() const { return (int)words_.size(); }
    char** values() { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

// The fault's text, as printed after "hm-package-tool: ".
std::string FaultText(const CommandLineFault& fault);

#endif
