// The tool's one voice for what the viewer's own code reports in a box (the
// BMP loader, the search for the program's pictures): the tool brings its
// own form of the dialog services, which prints each report as
//   hm-package-tool: SUBJECT: TEXT
// on standard error, the subject being the file the command is working on.
#ifndef HM_TOOLS_PACKAGE_TOOL_TOOL_REPORTS_H
#define HM_TOOLS_PACKAGE_TOOL_TOOL_REPORTS_H

// Names the file that the reports that follow are about; NULL for none.
void SetReportSubject(const char* subject);

#endif
