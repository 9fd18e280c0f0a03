#include "view/player_view.h"

#include <math.h>

#include "view/viewer_constants.h"

static const double kPi = 3.14159265358979323846;
static const int kScaleStepPixels = 480;
static const int kClassicPanelWidth = 168;
static const float kMarkerAcross = 0.02f;  // the classic markers' size
static const int kReferenceHeight = 1080;

static double TanHalfView(void)
{
    return tan((double)kFieldOfView / 2.0 * kPi / 180.0);
}

int PlayerTextScale(int clientHeight)
{
    int scale = clientHeight / kScaleStepPixels;
    return scale < 1 ? 1 : scale;
}

int PlayerPanelWidth(int clientHeight)
{
    return kClassicPanelWidth * PlayerTextScale(clientHeight);
}

ViewGeometry PlayerViewGeometry(int w, int h, float zoom, float panX, float panY)
{
    int width = w - PlayerPanelWidth(h);
    ViewGeometry view = {0, 0, width > 1 ? width : 1, h > 1 ? h : 1, zoom, panX, panY};
    return view;
}

// A marker of the classic size is kPlayerCloseMarkerPixels across in a
// view 1080 pixels high: 0.02 * 540 / (zoom * tan 15) pixels.
float PlayerNearZoom(void)
{
    return (float)(kMarkerAcross * (kReferenceHeight / 2.0) /
                   (kPlayerCloseMarkerPixels * TanHalfView()));
}

// The visible half-height is zoom * tan 15 map units, the half-width that
// times the area's aspect; both must hold the square's half-size with its
// margin.
float PlayerFarZoom(const ViewGeometry* view)
{
    double aspect = (double)view->viewportWidth / (double)view->viewportHeight;
    double narrowest = aspect < 1.0 ? aspect : 1.0;
    return (float)((1.0 + kPlayerMapMargin) / (TanHalfView() * narrowest));
}

static float AxisLimit(double visibleHalf)
{
    if (visibleHalf <= 1.0) {
        return 1.0f;
    }
    return (float)(visibleHalf - 1.0);
}

void PlayerPanLimits(const ViewGeometry* view, float* limitX, float* limitY)
{
    double halfHeight = (double)view->zoom * TanHalfView();
    double aspect = (double)view->viewportWidth / (double)view->viewportHeight;
    *limitX = AxisLimit(halfHeight * aspect);
    *limitY = AxisLimit(halfHeight);
}

static float Clamp(float value, float limit)
{
    if (value > limit) {
        return limit;
    }
    if (value < -limit) {
        return -limit;
    }
    return value;
}

void ClampPlayerView(ViewGeometry* view)
{
    float nearZoom = PlayerNearZoom();
    float farZoom = PlayerFarZoom(view);
    if (view->zoom < nearZoom) {
        view->zoom = nearZoom;
    }
    if (view->zoom > farZoom) {
        view->zoom = farZoom;
    }
    float limitX = 1.0f;
    float limitY = 1.0f;
    PlayerPanLimits(view, &limitX, &limitY);
    view->panX = Clamp(view->panX, limitX);
    view->panY = Clamp(view->panY, limitY);
}

float PlayerCentringZoom(const ViewGeometry* view)
{
    double aspect = (double)view->viewportWidth / (double)view->viewportHeight;
    double widest = aspect > 1.0 ? aspect : 1.0;
    float zoom = (float)(1.0 / (TanHalfView() * widest));
    // The limits are worked out from the float zoom: one that rounded up
    // would show a hair more than the map and pin the pan to the middle.
    while ((double)zoom * TanHalfView() * widest > 1.0) {
        zoom = nextafterf(zoom, 0.0f);
    }
    return zoom;
}

int CentrePlayerViewOn(ViewGeometry* view, float worldX, float worldY)
{
    if (!isfinite(worldX) || !isfinite(worldY)) {
        return 0;
    }
    float centring = PlayerCentringZoom(view);
    if (view->zoom > centring) {
        view->zoom = centring;
    }
    view->panX = -worldX / kWorldHalfExtent;
    view->panY = -worldY / kWorldHalfExtent;
    ClampPlayerView(view);
    return 1;
}

void ZoomPlayerView(ViewGeometry* view, int steps, double x, double y)
{
    // The plane point under (x, y) before the step...
    double scale = PixelsPerViewUnit(view);
    double centreX = view->viewportX + view->viewportWidth / 2.0;
    double centreY = view->viewportY + view->viewportHeight / 2.0;
    double planeX = (x - centreX) / scale - view->panX;
    double planeY = (centreY - y) / scale - view->panY;

    view->zoom = (float)(view->zoom * pow(1.0 / kPlayerZoomFactor, steps));
    float nearZoom = PlayerNearZoom();
    float farZoom = PlayerFarZoom(view);
    view->zoom = view->zoom < nearZoom ? nearZoom : view->zoom > farZoom ? farZoom : view->zoom;

    // ...is put back under it at the new scale.
    double newScale = PixelsPerViewUnit(view);
    view->panX = (float)((x - centreX) / newScale - planeX);
    view->panY = (float)((centreY - y) / newScale - planeY);
    ClampPlayerView(view);
}

void DragPlayerView(ViewGeometry* view, int dx, int dy)
{
    double scale = PixelsPerViewUnit(view);
    view->panX = (float)(view->panX + dx / scale);
    view->panY = (float)(view->panY - dy / scale);
    ClampPlayerView(view);
}

float PlayerMarkerScale(const ViewGeometry* view)
{
    double across = kMarkerAcross * PixelsPerViewUnit(view);
    return across >= kPlayerMarkerMinimumPixels ? 1.0f
                                                : (float)(kPlayerMarkerMinimumPixels / across);
}
