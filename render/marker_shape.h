// The shape of a package's marker, told by its height: a triangle pointing
// down (low), a square (middle), a triangle pointing up (high), in view
// units around the current origin. The frame's markers and what is drawn
// like them (the ghosts of collected packages) share it.
#ifndef HM_RENDER_MARKER_SHAPE_H
#define HM_RENDER_MARKER_SHAPE_H

// Half the side of the square a marker (its dark rim in the player's mode
// included) takes, in view units per unit of its scale: what text and
// arrows placed beside markers keep clear of.
const double kMarkerReach = 0.014;

// Draws the marker for height z in the current colour, scaled by `scale`
// (1 for the frame's own markers).
void DrawMarkerShape(float z, float scale);

// The same shape as triangles (the square as two) around (x, y) in the plane
// at depth `depth`, for a caller that draws many markers inside one
// glBegin(GL_TRIANGLES).
void EmitMarkerTriangles(float x, float y, float depth, float z, float scale);

#endif
