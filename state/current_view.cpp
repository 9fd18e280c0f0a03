#include "state/current_view.h"

#include "view/player_view.h"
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
