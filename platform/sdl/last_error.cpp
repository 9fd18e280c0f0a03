// The last-error code of the SDL2 layer, one per thread as under Win32.
//
// Implements: GetLastError, SetLastError, and the translation of POSIX
// errors into the Win32 codes the program tells apart.
// Does not implement: FormatMessage; the program words its own messages.
#include "platform/sdl/last_error.h"

#include <errno.h>

#include "platform/win32.h"

namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;

}  // namespace

DWORD GetLastError(void)
{
    return t_lastError;
}

void SetLastError(DWORD dwErrCode)
{
    t_lastError = dwErrCode;
}

void SetLastErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        SetLastError(ERROR_FILE_NOT_FOUND);
        break;
    case ENOTDIR:
        SetLastError(ERROR_PATH_NOT_FOUND);
        break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        SetLastError(ERROR_ACCESS_DENIED);
        break;
    case ENOMEM:
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // past the process's file size limit, as a full disk is
        SetLastError(ERROR_DISK_FULL);
        break;
    case EEXIST:
        SetLastError(ERROR_FILE_EXISTS);
        break;
    case ENAMETOOLONG:
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        break;
    case EINVAL:
        SetLastError(ERROR_INVALID_PARAMETER);
        break;
    default:
        SetLastError(ERROR_GEN_FAILURE);
        break;
    }
}
