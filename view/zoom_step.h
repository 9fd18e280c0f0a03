// One step of the zoom, the same for the keypad and the wheel.
#ifndef HM_VIEW_ZOOM_STEP_H
#define HM_VIEW_ZOOM_STEP_H

// The zoom after one step towards the map (`closer`) or away from it: a
// step of 0.1 in 32-bit float arithmetic, taken only while the zoom is above
// the near limit (closer) or below the far one (away); otherwise the zoom
// as it was. The rounding of the float steps is part of how the view moves.
float StepZoom(float zoom, int closer);

#endif
