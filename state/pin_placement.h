// What pressing 'P' does with the pin. Pure.
#ifndef HM_STATE_PIN_PLACEMENT_H
#define HM_STATE_PIN_PLACEMENT_H

#include "state/info_records.h"
#include "view/view_geometry.h"

// The pin is on the pointer when its place on the screen is this close.
const double kPinHitPixels = 10.0;

// The pin after 'P' with the pointer at client pixel (mouseX, mouseY): put
// (or moved) to the world point under the pointer when that lies on the map
// square; taken away when the pointer is on the pin, beside the map, or not
// over the window at all.
PinRecord PlacePin(const PinRecord* pin, const ViewGeometry* view, int pointerInside, int mouseX,
                   int mouseY);

#endif
