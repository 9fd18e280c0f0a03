/*
 * Runs a program in a child process, or a function in this process, with descriptors 1 and 2 sent
 * to files in a temporary directory, then reads those files into a ToolResult. The files are read
 * only after the writing is over. A status of -1 means no status was obtained.
 */
#include "tests/support/tool_runner.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"

// A missing or unreadable file gives the same empty result as an empty file. The file is read in
// 4096-byte chunks until fread returns 0.
std::string ReadWholeFile(const std::string& path)
{
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    if (f == NULL) {
        return text;
    }
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, f)) > 0) {
        text.append(buffer, got);
    }
    fclose(f);
    return text;
}

ToolResult RunProgram(const std::string& program, const std::vector<std::string>& args)
{
    TempDir dir;
    std::string outPath = dir.File("out");
    std::string errPath = dir.File("err");
    // The -1 status stays when fork or waitpid fails, or when the child is ended by a signal.
    ToolResult result = {-1, "", ""};
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        // execv does not search PATH, so `program` must be a path. It is also passed as argv[0].
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        // execv needs the argument list to end with a null pointer.
        argv.push_back(NULL);
        execv(program.c_str(), argv.data());
        // This line runs only if execv failed. _exit leaves without flushing the stdio buffers
        // copied from the parent, so the parent's pending output is not written twice, and the
        // status is then 127.
        _exit(127);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.status = WEXITSTATUS(status);
    }
    // The files are read after waitpid, so everything the child wrote is in them.
    result.out = ReadWholeFile(outPath);
    result.err = ReadWholeFile(errPath);
    return result;
}

ToolResult RunCaptured(const std::function<int()>& body, const std::string& outFile)
{
    TempDir dir;
    // When `outFile` is given, standard output goes there and result.out stays empty.
    std::string outPath = outFile.empty() ? dir.File("out") : outFile;
    std::string errPath = dir.File("err");
    // Pending buffered output is flushed before the redirection, so it reaches the real streams
    // and not the capture files.
    fflush(stdout);
    fflush(stderr);
    int savedOut = dup(1);
    int savedErr = dup(2);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ToolResult result = {-1, "", ""};
    // If any descriptor could not be made, `body` never runs and the status stays -1.
    if (savedOut < 0 || savedErr < 0 || out < 0 || err < 0) {
        result.err = "the test could not catch the output";
    } else {
        dup2(out, 1);
        dup2(err, 2);
        // Error flags are cleared before `body` runs and again after it, so a failed write, such
        // as one to /dev/full, does not stay on stdout after the descriptors are restored.
        clearerr(stdout);
        result.status = body();
        // The flush must come before the restore, or output still buffered would land on the real
        // streams.
        fflush(stdout);
        fflush(stderr);
        clearerr(stdout);
        dup2(savedOut, 1);
        dup2(savedErr, 2);
        if (outFile.empty()) {
            result.out = ReadWholeFile(outPath);
        }
        result.err = ReadWholeFile(errPath);
    }
    // Descriptors that failed to open hold -1 and are skipped.
    for (int fd : {savedOut, savedErr, out, err}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    return result;
}

// getline drops each '\n'. A trailing newline adds no empty last line, and empty text gives no
// lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}
