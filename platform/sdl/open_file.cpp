// Opening a file for reading on POSIX without waiting.
//
// Implements: OpenFileForReading.
// Does not implement: anything but regular files.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_access.h"

FILE* OpenFileForReading(const char* path, int64_t* size)
{
    // A FIFO opened for reading waits for a writer unless O_NONBLOCK is
    // given. The path may change between any check of it and the open, so
    // the descriptor that was opened is what is checked.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return NULL;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return NULL;
    }
    FILE* file = fdopen(fd, "rb");
    if (file == NULL) {
        close(fd);
        return NULL;
    }
    *size = (int64_t)info.st_size;
    return file;
}
