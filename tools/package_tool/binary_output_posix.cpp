// POSIX streams have no text mode: every byte is written as it is. A write
// past the file size limit raises SIGXFSZ, which ends the process unless
// ignored; ignored, the write fails with EFBIG and is reported.
#include "tools/package_tool/binary_output.h"

#include <signal.h>

void PrepareOutput(void)
{
    signal(SIGXFSZ, SIG_IGN);
}
