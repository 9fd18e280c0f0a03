// The player's mode's view: the map in the window left of the side panel,
// dragged one to one with the pointer, zoomed by a constant factor towards
// a point, within limits that keep the map in sight; markers never smaller
// than a readable size; text that grows with the window. Pure: the view
// comes in and goes out as a record.
#ifndef HM_VIEW_PLAYER_VIEW_H
#define HM_VIEW_PLAYER_VIEW_H

#include "view/view_geometry.h"

// Each zoom step makes the visible size this much smaller or larger.
const float kPlayerZoomFactor = 1.25f;
// The map square fits its area with this much room around it, in map units.
const float kPlayerMapMargin = 0.05f;
// Markers are at least this many pixels across, whatever the zoom.
const double kPlayerMarkerMinimumPixels = 9.0;
// At the closest view a marker is about this many pixels across in a
// window 1080 pixels high.
const double kPlayerCloseMarkerPixels = 40.0;

// The text's scale: one step of the font's cells for every 480 pixels of
// the window's height, at least one.
int PlayerTextScale(int clientHeight);

// The side panel's width in the player's mode: the classic panel's 168
// pixels times the text's scale.
int PlayerPanelWidth(int clientHeight);

// The view of the player's mode for a client area of w x h: the area left
// of the panel, the whole height.
ViewGeometry PlayerViewGeometry(int w, int h, float zoom, float panX, float panY);

// The zoom limits: the closest view, and the one that shows the whole map
// square with its margin in the view's area.
float PlayerNearZoom(void);
float PlayerFarZoom(const ViewGeometry* view);

// How far the pan may go on each axis: any point of the map may come to the
// view's centre while the map is larger than the view on that axis; once it
// fits, the whole map stays in view.
void PlayerPanLimits(const ViewGeometry* view, float* limitX, float* limitY);

// Brings the zoom within its limits, then the pan within its limits.
void ClampPlayerView(ViewGeometry* view);

// `steps` zoom steps (positive: closer) towards client point (x, y): the
// world point under it stays under it as far as the limits allow.
void ZoomPlayerView(ViewGeometry* view, int steps, double x, double y);

// Moves the map with the pointer, one to one: (dx, dy) client pixels.
void DragPlayerView(ViewGeometry* view, int dx, int dy);

// The widest zoom at which every point of the map can come to the view's
// centre: the pan limits let any point there while the visible part is no
// larger than the map on both axes (see PlayerPanLimits). Any zoom further
// out is "far out" for centring: the map could not move far enough.
float PlayerCentringZoom(const ViewGeometry* view);

// Centres the view on world position (x, y) (a package the player asked to
// be taken to), keeping the zoom, or, when it is far out, at
// PlayerCentringZoom; then within the limits, so that a point beyond the
// map comes as near the centre as they allow. Returns 0 and leaves the view
// as it was for a position that is not finite.
int CentrePlayerViewOn(ViewGeometry* view, float worldX, float worldY);

// The factor that keeps a marker (0.02 map units across) at least
// kPlayerMarkerMinimumPixels across; 1 when it is that large already.
float PlayerMarkerScale(const ViewGeometry* view);

#endif
