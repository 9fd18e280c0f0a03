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
static void PrintJsonNumber(float value)
{
    if (isfinite(value)) {
        printf("%.9g", value);
    } else {
        printf("null");
    }
}

void PrintPackageJsonFields(const PackageEntry* entry)
{
    printf("\"x\": ");
    PrintJsonNumber(entry->x);
    printf(", \"y\": ");
    PrintJsonNumber(entry->y);
    printf(", \"z\": ");
    PrintJsonNumber(entry->z);
}
