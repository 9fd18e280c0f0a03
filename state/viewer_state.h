// The viewer's whole state: one record, one instance for the life of the
// process, read and written directly by every part of the viewer.
#ifndef HM_STATE_VIEWER_STATE_H
#define HM_STATE_VIEWER_STATE_H

#include <time.h>

#include "state/info_records.h"
#include "state/player_records.h"
#include "view/viewer_constants.h"
#include "savegame/follow_savegame.h"
#include "savegame/package_list.h"
#include "platform/gl.h"

struct ViewerState {
    int running;  // the main loop goes on while not 0

    HINSTANCE hInstance;
    HWND hWnd;
    HDC hDC;
    HGLRC hGLRC;
    HPALETTE palette;  // only where the pixel format needs one
    PIXELFORMATDESCRIPTOR pixelFormat;  // the request, then the granted format

    int clientWidth;
    int clientHeight;
    float aspect;  // clientWidth / clientHeight at the last resize

    // View: offset of the map square and distance of the eye from its plane.
    float panX;
    float panY;
    float zoom;
    float panSpeed;

    // Raw input as the window procedure records it; the input step consumes it.
    int keyDown[kKeyCount];
    int keyChanged[kKeyCount];
    // Key-downs (auto-repeats too) not yet acted on, for the keys that act on
    // every press however short: a press and its release can both come
    // between two passes, which keyDown alone would miss.
    int keyPresses[kKeyCount];
    int mouseX;
    int mouseY;
    int anchorX;
    int anchorY;
    int anchorSet;
    int dragDX;
    int dragDY;
    int buttonDown;
    int pointerInside;  // the pointer is over the client area (mouseX, mouseY)
    int dragOffMap;     // the held button went down beside the map: no drag

    int showHelp;

    char savegamePath[MAX_PATH];  // the savegame chosen last, read or not
    PackageList packages;
    // The savegame shown and followed: it changes only when one was read,
    // so a choice that fails leaves what is shown, followed and named as it
    // was. Empty while none is.
    char followedPath[MAX_PATH];
    SavegameFollow follow;  // the followed savegame's stamps, for reloading it
    int boxesUp;  // how many boxes or dialogs are up: drops and checks wait

    GLuint mapTexture;
    GLuint fontTexture;
    GLuint fontListBase;
    // Per character code, the part of its 16 x 16 cell that holds ink, in
    // cell pixels: left, top, right, bottom (right = left: no ink). The
    // batched text draws only that part; the rest is black, which the text
    // blending leaves unseen.
    unsigned char fontInk[256][4];

    // Beyond the classic view; all start off or empty, which leaves the
    // frame as it was.
    InfoLayer info;
    PinRecord pin;
    PickupRecord pickups;
    RouteRecord route;
    DroppedMapRecord droppedMap;
    MapWatchRecord mapWatch;
    int keepAbove;  // the window stays above other windows
    DWORD clockMs;  // the time of the current pass, for what fades
    int settingsUnsaved;  // keeping the settings failed; the user was told
    PlayerMode player;  // off: every classic behaviour as it stands
    // The player's guides. The height filter ('F') keeps the markers, the
    // nearest list and the route to the heights asked for; all at start.
    int heightFilter;
    // The grid is drawn in the player's mode and with the information
    // layer; this draws it in the classic view without them (the tool's
    // render asks for it).
    int gridShown;
    // How the shown savegame is: when it was last read (0: not yet), and
    // how many packages its saves took away since the viewer started.
    time_t lastReadTime;
    int savegameGone;  // the followed savegame was not there at the last check
    int collectedSinceStart;
};

extern ViewerState g_state;

// Puts g_state back to its start values, releasing the package list. Used at
// start and between test cases.
void ResetViewerState(void);

#endif
