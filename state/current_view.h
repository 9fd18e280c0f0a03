// The view as the frame draws it now, in the mode that is on: the one
// answer input, drawing and the drag all take.
#ifndef HM_STATE_CURRENT_VIEW_H
#define HM_STATE_CURRENT_VIEW_H

#include "view/view_geometry.h"

struct ViewerState;

ViewGeometry CurrentViewGeometry(const ViewerState* state);

// Keeps the zoom and pan of `view` in the state.
void KeepViewGeometry(ViewerState* state, const ViewGeometry* view);

#endif
