// How the tool writes one package, the same in every command that lists
// packages: a row of the readable table, CSV values, JSON fields.
#ifndef HM_TOOLS_PACKAGE_TOOL_PACKAGE_OUTPUT_H
#define HM_TOOLS_PACKAGE_TOOL_PACKAGE_OUTPUT_H

#include <stddef.h>

#include "savegame/package_list.h"

// The table's header line and one numbered row, each with its newline.
void PrintPackageTableHeader(void);
void PrintPackageTableRow(int number, const PackageEntry* entry);

// "x,y,z" without a newline; nine significant digits read back as the same
// floats.
void PrintPackageCsv(const PackageEntry* entry);

// "\"x\": X, \"y\": Y, \"z\": Z" without braces; JSON has no infinities or
// NaNs, so such values are written as null.
void PrintPackageJsonFields(const PackageEntry* entry);

// The same fields into text[0 .. size - 1]; 96 bytes always suffice.
void FormatPackageJsonFields(const PackageEntry* entry, char* text, size_t size);

#endif
