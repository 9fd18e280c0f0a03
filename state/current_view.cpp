/*
 * Answers the view geometry for whichever mode is on, and moves the view by writing zoom and pan
 * back into the state. The player's mode goes through the player view's centring. The classic view
 * sets its pan directly. The jumps to a nearest package or to the route's next stop look up that
 * package's position and hand it to CentreViewOn.
 */
#include "state/current_view.h"

#include <math.h>

#include "guide/info_view.h"
#include "view/player_view.h"
#include "view/viewer_constants.h"
#include "state/viewer_state.h"

ViewGeometry CurrentViewGeometry(const ViewerState* state)
{
    if (state->player.on) {
        return PlayerViewGeometry(state->clientWidth, state->clientHeight, state->zoom,
                                  state->panX, state->panY);
    }
    return WindowViewGeometry(state->clientWidth, state->clientHeight, state->zoom, state->panX,
                              state->panY);
}

void KeepViewGeometry(ViewerState* state, const ViewGeometry* view)
{
    state->zoom = view->zoom;
    state->panX = view->panX;
    state->panY = view->panY;
}

static float ClassicPan(float worldCoordinate)
{
    // The pan is the negated world coordinate in half-extents, clamped: a point at
    // +kWorldHalfExtent gives -1 before the clamp to ±kPanLimit.
    float pan = -worldCoordinate / kWorldHalfExtent;
    return pan > kPanLimit ? kPanLimit : pan < -kPanLimit ? -kPanLimit : pan;
}

int CentreViewOn(ViewerState* state, float worldX, float worldY)
{
    // This is checked first, so neither mode's zoom or pan is ever written from a NaN or an
    // infinity.
    if (!isfinite(worldX) || !isfinite(worldY)) {
        return 0;
    }
    if (state->player.on) {
        ViewGeometry view = CurrentViewGeometry(state);
        if (!CentrePlayerViewOn(&view, worldX, worldY)) {
            return 0;
        }
        KeepViewGeometry(state, &view);
        return 1;
    }
    // The classic view keeps its zoom and its pan limits.
    state->panX = ClassicPan(worldX);
    state->panY = ClassicPan(worldY);
    return 1;
}

int CentreViewOnNearest(ViewerState* state, int rank)
{
    if (!state->info.on || rank < 1 || rank > kNearestListed) {
        return 0;
    }
    ViewGeometry view = CurrentViewGeometry(state);
    InfoView info;
    // The list is computed again from the same inputs the frame uses, so the rank counts the lines
    // the panel lists.
    ComputeFilteredInfoView(&view, &state->packages, state->heightFilter, &state->pin,
                            state->pointerInside, state->mouseX, state->mouseY, &info);
    if (rank > info.nearCount) {
        return 0;
    }
    // Rank 1 is the first entry, hence rank - 1.
    const PackageEntry* package = &state->packages.entries[info.nearest[rank - 1].index];
    return CentreViewOn(state, package->x, package->y);
}

int CentreViewOnNextStop(ViewerState* state)
{
    if (!state->route.on || state->route.count == 0 || state->route.order == NULL) {
        return 0;
    }
    // The order's first entry is the next stop. An index outside the current package list is
    // rejected.
    int next = state->route.order[0];
    if (next < 0 || next >= state->packages.packageCount) {
        return 0;
    }
    const PackageEntry* package = &state->packages.entries[next];
    return CentreViewOn(state, package->x, package->y);
}
