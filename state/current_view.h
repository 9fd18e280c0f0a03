// The view as the frame draws it now, in the mode that is on: the one
// answer input, drawing and the drag all take.
#ifndef HM_STATE_CURRENT_VIEW_H
#define HM_STATE_CURRENT_VIEW_H

#include "view/view_geometry.h"

struct ViewerState;

ViewGeometry CurrentViewGeometry(const ViewerState* state);

// Keeps the zoom and pan of `view` in the state.
void KeepViewGeometry(ViewerState* state, const ViewGeometry* view);

// Takes the view to world position (x, y): in the player's mode centred on
// it at the zoom kept, or closer when it is too far out to centre it; in the
// classic view by the pan alone, within its limits. Returns 0 and changes
// nothing for a position that is not finite.
int CentreViewOn(ViewerState* state, float worldX, float worldY);

// '1' to '5': the view to the package of that rank in the information
// layer's nearest list (as the frame lists it). 0 when the layer is off or
// the list is shorter.
int CentreViewOnNearest(ViewerState* state, int rank);

// 'N': the view to the route's next stop. 0 when no route is shown.
int CentreViewOnNextStop(ViewerState* state);

#endif
