/*
 * Moves the zoom one step closer or farther, stopping at either limit.
 */
#include "view/zoom_step.h"

#include "view/viewer_constants.h"

float StepZoom(float zoom, int closer)
{
    if (closer) {
        // The limit is checked before stepping, so one step can cross it.
        return zoom > kZoomMin ? zoom - kZoomStep : zoom;
    }
    return zoom < kZoomMax ? zoom + kZoomStep : zoom;
}
