// Win32 known-folder declarations of the SDL2 layer: where the user's own
// files for a program go, answered from the XDG base directories.
//
// Implements: SHGetFolderPathA for CSIDL_LOCAL_APPDATA ($XDG_DATA_HOME, else
// ~/.local/share) and CSIDL_APPDATA ($XDG_CONFIG_HOME, else ~/.config),
// with CSIDL_FLAG_CREATE; the HRESULT values it returns.
// Does not implement: any other folder, access tokens, the default user's
// folders (SHGFP_TYPE_DEFAULT), wide-character forms.
#ifndef HM_PLATFORM_SDL_WIN32_KNOWN_FOLDERS_H
#define HM_PLATFORM_SDL_WIN32_KNOWN_FOLDERS_H

#include "platform/sdl/win32_base.h"

typedef LONG HRESULT;

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_FAIL ((HRESULT)0x80004005u)
#define E_INVALIDARG ((HRESULT)0x80070057u)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_FLAG_CREATE 0x8000
#define SHGFP_TYPE_CURRENT 0

// Copies the folder's full path (at most MAX_PATH characters with the
// terminator) into pszPath. An XDG variable that is unset, empty or not an
// absolute path is ignored, as the XDG base directories ask, and the
// folder in the home directory stands in. With CSIDL_FLAG_CREATE a folder
// that does not exist is made (mode 0700, each missing parent too) and S_OK
// is returned; without it, such a folder gives S_FALSE with the path filled
// in. E_INVALIDARG for another folder, E_FAIL when no home directory is
// known, the path does not fit or the folder cannot be made.
HRESULT SHGetFolderPathA(HWND hwnd, int csidl, HANDLE hToken, DWORD dwFlags, LPSTR pszPath);

#endif
