/*
 * Formats one package's x, y and z for the tool's three output forms (fixed-width table columns,
 * comma-separated values and JSON object fields), all printed to standard output. The JSON form
 * formats each coordinate on its own, writing non-finite floats as null, then joins the three into
 * a caller's buffer, which PrintPackageJsonFields sizes at 96 bytes.
 */
#include "tools/package_tool/package_output.h"

#include <math.h>
#include <stdio.h>

void PrintPackageTableHeader(void)
{
    printf("%6s  %12s  %12s  %10s\n", "#", "x", "y", "z");
}

void PrintPackageTableRow(int number, const PackageEntry* entry)
{
    printf("%6d  %12.2f  %12.2f  %10.2f\n", number, entry->x, entry->y, entry->z);
}

void PrintPackageCsv(const PackageEntry* entry)
{
    printf("%.9g,%.9g,%.9g", entry->x, entry->y, entry->z);
}

// The reader copies the floats unchecked, so any bit pattern can arrive.
static void FormatJsonNumber(float value, char* text, size_t size)
{
    if (isfinite(value)) {
        snprintf(text, size, "%.9g", value);
    } else {
        snprintf(text, size, "null");
    }
}

void FormatPackageJsonFields(const PackageEntry* entry, char* text, size_t size)
{
    char x[32];
    char y[32];
    char z[32];
    FormatJsonNumber(entry->x, x, sizeof x);
    FormatJsonNumber(entry->y, y, sizeof y);
    FormatJsonNumber(entry->z, z, sizeof z);
    // Each "%.9g" float is at most 15 characters, such as "-3.40282347e+38", so the joined fields
    // stay well under 96 bytes.
    char fields[128];
    snprintf(fields, sizeof fields, "\"x\": %s, \"y\": %s, \"z\": %s", x, y, z);
    snprintf(text, size, "%s", fields);
}

void PrintPackageJsonFields(const PackageEntry* entry)
{
    char text[96];
    FormatPackageJsonFields(entry, text, sizeof text);
    fputs(text, stdout);
}
