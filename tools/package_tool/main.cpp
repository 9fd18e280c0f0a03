// hm-package-tool's entry.
#include "tools/package_tool/binary_output.h"
#include "tools/package_tool/commands.h"

int main(int argc, char** argv)
{
    // Runs before any command prints anything.
    PrepareOutput();
    return RunPackageTool(argc, argv);
}
