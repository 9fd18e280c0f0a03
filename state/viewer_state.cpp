/*
 * Holds the one global viewer state and resets it to start values, releasing its three heap lists
 * first.
 */
#include "state/viewer_state.h"

#include <stdlib.h>
#include <string.h>

#include "state/pixel_format_request.h"

ViewerState g_state;

void ResetViewerState(void)
{
    free(g_state.packages.entries);
    free(g_state.pickups.ghosts.entries);
    free(g_state.route.order);
    // Zeroing after the frees leaves those pointers null, so a later reset frees nothing twice.
    memset(&g_state, 0, sizeof(g_state));

    g_state.running = 1;
    SetPixelFormatRequest(&g_state.pixelFormat);
    g_state.clientWidth = kInitialClientWidth;
    g_state.clientHeight = kInitialClientHeight;
    g_state.aspect = 0.0f;
    g_state.panX = 0.0f;
    g_state.panY = 0.0f;
    g_state.zoom = kStartZoom;
    g_state.panSpeed = kPanSpeed;
}
