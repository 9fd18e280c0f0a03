/*
 * Makes a writable, NULL-ended argv from strings, and formats a usage fault into text.
 */
#include "tests/tools/command_line_text.h"

#include <stdio.h>

// The pointers stay valid because words_ is never resized after this.
ArgumentVector::ArgumentVector(const std::vector<std::string>& args) : words_(args)
{
    for (std::string& word : words_) {
        pointers_.push_back(&word[0]);
    }
    pointers_.push_back(nullptr);
}

// The first snprintf only measures. The second writes into a string of that length, with one byte
// more for the terminator std::string keeps.
std::string FaultText(const CommandLineFault& fault)
{
    int length = snprintf(NULL, 0, fault.format, fault.detail);
    std::string text(length > 0 ? (size_t)length : 0, '\0');
    snprintf(&text[0], text.size() + 1, fault.format, fault.detail);
    return text;
}
