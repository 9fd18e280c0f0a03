// The shape of a package's marker, told by its height: a triangle pointing
// down (low), a square (middle), a triangle pointing up (high), in view
// units around the current origin. The frame's markers and what is drawn
// like them (the ghosts of collected packages) share it.
#ifndef HM_RENDER_MARKER_SHAPE_H
#define HM_RENDER_MARKER_SHAPE_H

// Draws the marker for height z in the current colour, scaled by `scale`
// (1 for the frame's own markers).
void DrawMarkerShape(float z, float scale);

#endif
