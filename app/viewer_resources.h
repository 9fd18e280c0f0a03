// The numbers of the viewer's resources, shared by its code and by the
// resource script of the Windows build (so: preprocessor lines only).
#ifndef HM_APP_VIEWER_RESOURCES_H
#define HM_APP_VIEWER_RESOURCES_H

// The program's icon: the window's class icon and, on Windows, the icon the
// file manager shows for the .exe (the first icon group).
#define IDI_VIEWER 1

#endif
