// The direction of a route's leg on the screen: chevrons (arrowheads
// pointing the way to go) every so many pixels along it, clear of the
// markers at its ends; none on a leg too short to hold one. Pure.
#ifndef HM_GUIDE_LEG_CHEVRONS_H
#define HM_GUIDE_LEG_CHEVRONS_H

#include "guide/guide_view.h"

// A leg on the screen, in client pixels: from one stop (or the pin) to the
// next, and how far from each end the chevrons must keep (the marker's half
// side and some room).
struct ScreenLeg {
    double fromX;
    double fromY;
    double toX;
    double toY;
    double fromClear;
    double toClear;
};

struct Chevron {
    double x;  // its centre, in client pixels
    double y;
    // The way it points: the unit vector from the leg's start to its end,
    // and its angle in degrees from the +x axis towards +y (client y grows
    // downwards, so a leg going down the screen has +90): what glRotated
    // takes in a projection with y growing downwards.
    double dirX;
    double dirY;
    double angleDegrees;
};

// The chevrons of `leg`, `spacing` pixels apart, each `halfLength` pixels
// from its centre to its tip: on the part of the leg that keeps the ends'
// clearances with their whole length, as many as fit, centred on that part
// (so they stay put on the leg while the map is dragged). Of those, the ones
// whose square of halfLength around the centre meets `clip` are written to
// out (room for `capacity`), in order from the leg's start. Returns how many
// meet `clip`, which may be more than were written. None for a leg with a
// coordinate, clearance or size that is not finite, a spacing below 1, a
// negative clearance or half-length, a leg too short, or one longer than
// ten million pixels (no view shows one).
int PlaceLegChevrons(const ScreenLeg* leg, double spacing, double halfLength,
                     const PixelBox* clip, Chevron* out, int capacity);

// The three corners of a chevron's arrowhead, (x, y) pairs into corners[6]:
// one wing, the tip, the other wing; the wings `halfWidth` pixels to either
// side of its centre line. Drawn as two lines (wing, tip, wing) or as a
// filled triangle.
void ChevronCorners(const Chevron* chevron, double halfLength, double halfWidth,
                    double corners[6]);

#endif
