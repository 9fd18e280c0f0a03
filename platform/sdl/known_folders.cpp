// The user's folders for a program's own files, on the XDG base
// directories.
//
// Implements: SHGetFolderPathA for CSIDL_LOCAL_APPDATA and CSIDL_APPDATA,
// with and without CSIDL_FLAG_CREATE.
// Does not implement: the other folders Windows knows, access tokens, the
// default user's folders.
#include <errno.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win32.h"

namespace {

// A folder Windows names and where the XDG base directories keep it.
struct KnownFolder {
    int csidl;
    const char* variable;
    const char* inHome;  // when the variable gives no absolute path
};

const KnownFolder kKnownFolders[] = {
    {CSIDL_LOCAL_APPDATA, "XDG_DATA_HOME", ".local/share"},
    {CSIDL_APPDATA, "XDG_CONFIG_HOME", ".config"},
};

const KnownFolder* FindKnownFolder(int csidl)
{
    for (const KnownFolder& folder : kKnownFolders) {
        if (folder.csidl == csidl) {
            return &folder;
        }
    }
    return NULL;
}

// $HOME when it is an absolute path, else the account's home folder.
const char* HomeFolder(void)
{
    const char* home = getenv("HOME");
    if (home != NULL && home[0] == '/') {
        return home;
    }
    struct passwd* account = getpwuid(getuid());
    if (account != NULL && account->pw_dir != NULL && account->pw_dir[0] == '/') {
        return account->pw_dir;
    }
    return NULL;
}

// The folder's path into `path` (MAX_PATH bytes), without a trailing '/';
// 0 when there is no home folder or the path does not fit.
int FolderPath(const KnownFolder* folder, char* path)
{
    const char* base = getenv(folder->variable);
    int written;
    if (base != NULL && base[0] == '/') {
        written = snprintf(path, MAX_PATH, "%s", base);
    } else {
        const char* home = HomeFolder();
        if (home == NULL) {
            return 0;
        }
        size_t length = strlen(home);
        const char* separator = length > 0 && home[length - 1] == '/' ? "" : "/";
        written = snprintf(path, MAX_PATH, "%s%s%s", home, separator, folder->inHome);
    }
    if (written < 0 || written >= MAX_PATH) {
        return 0;
    }
    for (size_t length = (size_t)written; length > 1 && path[length - 1] == '/'; length--) {
        path[length - 1] = '\0';
    }
    return 1;
}

int IsFolder(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Makes the folder and each missing parent, as the XDG base directories ask
// for a folder that is written into: mode 0700, existing ones left as they
// are. 1 when the path is a folder afterwards.
int MakeFolders(char* path)
{
    if (IsFolder(path)) {
        return 1;
    }
    for (char* next = path + 1; *next != '\0'; next++) {
        if (*next != '/') {
            continue;
        }
        *next = '\0';
        int made = mkdir(path, 0700) == 0 || errno == EEXIST;
        *next = '/';
        if (!made) {
            return 0;
        }
    }
    return (mkdir(path, 0700) == 0 || errno == EEXIST) && IsFolder(path);
}

}  // namespace

HRESULT SHGetFolderPathA(HWND, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath)
{
    const KnownFolder* folder = FindKnownFolder(csidl & ~CSIDL_FLAG_CREATE);
    if (folder == NULL || hToken != NULL || dwFlags != SHGFP_TYPE_CURRENT || pszPath == NULL) {
        return E_INVALIDARG;
    }
    if (!FolderPath(folder, pszPath)) {
        pszPath[0] = '\0';
        return E_FAIL;
    }
    if ((csidl & CSIDL_FLAG_CREATE) != 0) {
        return MakeFolders(pszPath) ? S_OK : E_FAIL;
    }
    return IsFolder(pszPath) ? S_OK : S_FALSE;
}
