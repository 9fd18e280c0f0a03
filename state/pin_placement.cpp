/*
 * Decides the pin after 'P'. It is removed when the pointer is off the window or on the pin, and
 * otherwise goes to the world point under the pointer.
 */
#include "state/pin_placement.h"

#include <math.h>

PinRecord PlacePin(const PinRecord* pin, const ViewGeometry* view, int pointerInside, int mouseX,
                   int mouseY)
{
    PinRecord none = {0, 0.0f, 0.0f};
    if (!pointerInside) {
        return none;
    }
    if (pin->set) {
        double x = 0.0;
        double y = 0.0;
        WorldToClient(view, pin->x, pin->y, &x, &y);
        // The pointer pixel's centre (+0.5) is measured against the pin's screen position.
        double dx = x - ((double)mouseX + 0.5);
        double dy = y - ((double)mouseY + 0.5);
        if (sqrt(dx * dx + dy * dy) <= kPinHitPixels) {
            return none;
        }
    }
    PinRecord placed = {1, 0.0f, 0.0f};
    if (!ClientToWorld(view, mouseX, mouseY, &placed.x, &placed.y)) {
        return none;
    }
    return placed;
}
