// The guides drawn over the map beyond the classic frame: the coordinate
// grid with its labels and the scale bar, the ranks of the nearest
// packages and the numbers of the route's next stops beside their markers,
// and the point the nearest list measures from. Laid out by guide/, drawn
// here in the pixels of the map's area.
#ifndef HM_RENDER_GUIDE_DRAW_H
#define HM_RENDER_GUIDE_DRAW_H

#include "guide/grid.h"
#include "guide/guide_view.h"
#include "guide/info_view.h"
#include "guide/scale_bar.h"
#include "platform/gl.h"
#include "state/info_records.h"
#include "view/view_geometry.h"

// The grid and scale bar of one frame, laid out once.
struct MapGuides {
    int gridOn;
    GuideView view;
    ScaleBar bar;
    GridLayout grid;
};

// Lays out the grid and the scale bar of `frame` when gridOn, in the part
// of its viewport left of the `coveredRight` pixels a side panel covers.
// The numbers beside markers keep to that part too.
void LayOutMapGuides(const ViewGeometry* frame, int gridOn, int coveredRight, MapGuides* out);

// The grid's lines: drawn after the map, under the route and the markers.
void DrawGridLines(const ViewGeometry* frame, const MapGuides* guides);

// What the guides write on the map, drawn after the markers: the grid's
// labels and the scale bar; with the information layer (info not NULL) the
// ranks 1 to 5 beside the nearest packages and, without a pin, a cross at
// the point the list measures from; with the route on, the numbers of its
// next stops. The numbers never overlap one another nor cover the marker
// they name; one that stands away has a leader line to its marker.
void DrawGuideLabels(const ViewGeometry* frame, const MapGuides* guides, const InfoView* info,
                     const RouteRecord* route, const PackageList* packages, int heightFilter,
                     float markerScale, GLuint fontTexture);

#endif
