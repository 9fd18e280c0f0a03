// The text/uri-list a file drop carries: one file:// address per file,
// each line ended by CR LF.
#pragma once

#include <string>
#include <vector>

// `path` made absolute against `workingDir`, with "." segments and doubled
// slashes removed. ".." is kept: through a symbolic link it does not mean
// the lexical parent.
std::string AbsolutePath(const std::string& path, const std::string& workingDir);

// "file://" and the absolute path, every byte outside the unreserved
// characters and "/" written as %XX.
std::string FileUri(const std::string& absolutePath);

// The list for the given paths, each made absolute against `workingDir`.
std::string FileUriList(const std::vector<std::string>& paths, const std::string& workingDir);
