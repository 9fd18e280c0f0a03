// The tool's output behaves the same on every platform. Standard output and
// error carry the same bytes: a "\n" is written as "\n", never as "\r\n",
// so the CSV and JSON that the tool prints compare equal between the Linux
// and Windows builds. And a write that fails is a failure the tool reports:
// on POSIX a file past the process's size limit (ulimit -f) would otherwise
// end the tool with a signal, leaving a cut-off file and no message.
// The build picks the source: binary_output_posix.cpp or
// binary_output_windows.cpp.
#ifndef HM_TOOLS_PACKAGE_TOOL_BINARY_OUTPUT_H
#define HM_TOOLS_PACKAGE_TOOL_BINARY_OUTPUT_H

// Called once at start, before anything is written.
void PrepareOutput(void);

#endif
