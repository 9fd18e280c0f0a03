// The route in the map's plane: a line through the packages in the stored
// order (from the pin when there is one), its first leg emphasised, and
// chevrons along the legs that show the way. The numbers of its next stops
// are drawn with the guides' labels (guide_draw.h). The frame draws the
// stored order; nothing is planned here.
#ifndef HM_RENDER_ROUTE_DRAW_H
#define HM_RENDER_ROUTE_DRAW_H

#include "state/info_records.h"
#include "view/view_geometry.h"
#include "guide/info_text.h"
#include "platform/gl.h"

// The route's length left and its first stop as seen from (fromX, fromY):
// the pin, or the view's centre without one.
// Draws the route over the markers; puts back every GL state it changes.
// `markerScale` grows the numbers' offset with the markers; the numbers are
// written with the font in `fontTexture`.
void DrawRoute(const ViewGeometry* view, const RouteRecord* route, const PackageList* packages,
               const PinRecord* pin, float markerScale);

#endif
