// Where the map's plane lies on the screen: from a pixel of the client area
// to the world position under it and back, for the view as the frame draws
// it (the perspective of the window's projection, the map square shifted by
// the pan at the zoom's distance). Pure: the view comes in as a record.
#ifndef HM_VIEW_VIEW_GEOMETRY_H
#define HM_VIEW_VIEW_GEOMETRY_H

// The view of one frame. The viewport is the part of the client area the
// perspective fills (client pixels, y growing downwards).
struct ViewGeometry {
    int viewportX;
    int viewportY;
    int viewportWidth;
    int viewportHeight;
    float zoom;
    float panX;
    float panY;
};

// A world position's place in the map's plane, which spans -1 to 1 across
// the map and is shifted by the pan: where the frame puts what it draws at
// a world position. Float throughout, as the frame has always computed it.
struct PlanePoint {
    float x;
    float y;
};
PlanePoint WorldToPlane(float worldX, float worldY, float panX, float panY);

// The world point at the middle of the view: the map square is shifted by
// the pan.
void ViewCentreInWorld(const ViewGeometry* view, float* worldX, float* worldY);

// The view the frame draws: the whole client area of w x h pixels.
ViewGeometry WindowViewGeometry(int w, int h, float zoom, float panX, float panY);

// Pixels of the screen per unit of the map's plane (the square is 2 units
// wide); 2048 world units make one unit.
double PixelsPerViewUnit(const ViewGeometry* view);

// 1 when client pixel (x, y) lies in the view's viewport, where the map's
// plane is drawn (in the player's mode, not under the side panel).
int ViewShowsPixel(const ViewGeometry* view, int x, int y);

// The world position under client pixel (x, y), taken at the pixel's centre.
// Returns 1 when it lies on the map square (world -2048 to +2048 on both
// axes) and the pixel in the viewport, 0 when it lies beside them (the
// position is still given).
int ClientToWorld(const ViewGeometry* view, int x, int y, float* worldX, float* worldY);

// The client position (fractional pixels, y downwards) where the world
// position (worldX, worldY) is drawn.
void WorldToClient(const ViewGeometry* view, float worldX, float worldY, double* x, double* y);

#endif
