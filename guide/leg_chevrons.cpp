#include "guide/leg_chevrons.h"

#include <math.h>

static const double kPi = 3.14159265358979323846;
// No view shows a leg this long (the closest view puts the map in a few
// thousand pixels); beyond it a double no longer counts the chevrons one by
// one.
static const double kLongestLeg = 1e7;

// The part [*low, *high] of the leg's length that lies within the box
// (Liang and Barsky's clipping of a segment against a rectangle). Returns 0
// when none does.
static int ClipToBox(double x, double y, double dx, double dy, double length, double left,
                     double top, double right, double bottom, double* low, double* high)
{
    double p[4] = {-dx, dx, -dy, dy};
    double q[4] = {x - left, right - x, y - top, bottom - y};
    *low = 0.0;
    *high = length;
    for (int i = 0; i < 4; i++) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0) {
                return 0;
            }
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0.0) {
            *low = fmax(*low, t);
        } else {
            *high = fmin(*high, t);
        }
    }
    return *low <= *high;
}

int PlaceLegChevrons(const ScreenLeg* leg, double spacing, double halfLength,
                     const PixelBox* clip, Chevron* out, int capacity)
{
    double values[] = {leg->fromX, leg->fromY, leg->toX, leg->toY, leg->fromClear, leg->toClear,
                       spacing, halfLength};
    for (double value : values) {
        if (!isfinite(value)) {
            return 0;
        }
    }
    if (spacing < 1.0 || halfLength < 0.0 || leg->fromClear < 0.0 || leg->toClear < 0.0) {
        return 0;
    }
    double dx = leg->toX - leg->fromX;
    double dy = leg->toY - leg->fromY;
    double length = sqrt(dx * dx + dy * dy);
    double first = leg->fromClear + halfLength;
    double last = length - leg->toClear - halfLength;
    if (!(length > 0.0) || length > kLongestLeg || last < first) {
        return 0;
    }
    double ux = dx / length;
    double uy = dy / length;
    // Whole chevrons fit from `first` to `last`; they are centred there.
    double steps = floor((last - first) / spacing);
    double start = (first + last) / 2.0 - steps / 2.0 * spacing;

    // Only the ones near the clip box, so that a leg far longer than the
    // screen costs no more than the part in view.
    double low = 0.0;
    double high = 0.0;
    if (!ClipToBox(leg->fromX, leg->fromY, ux, uy, length, clip->left - halfLength,
                   clip->top - halfLength, clip->right + halfLength, clip->bottom + halfLength,
                   &low, &high)) {
        return 0;
    }
    double firstIndex = fmax(0.0, ceil((low - start) / spacing));
    double lastIndex = fmin(steps, floor((high - start) / spacing));
    double angle = atan2(uy, ux) * 180.0 / kPi;
    int count = 0;
    for (int i = (int)firstIndex; i <= (int)lastIndex; i++) {
        if (count < capacity) {
            double along = start + i * spacing;
            Chevron* chevron = &out[count];
            chevron->x = leg->fromX + ux * along;
            chevron->y = leg->fromY + uy * along;
            chevron->dirX = ux;
            chevron->dirY = uy;
            chevron->angleDegrees = angle;
        }
        count++;
    }
    return count;
}

void ChevronCorners(const Chevron* chevron, double halfLength, double halfWidth, double corners[6])
{
    double backX = chevron->x - chevron->dirX * halfLength;
    double backY = chevron->y - chevron->dirY * halfLength;
    // Across the leg: the direction turned by a right angle.
    double acrossX = -chevron->dirY * halfWidth;
    double acrossY = chevron->dirX * halfWidth;
    corners[0] = backX + acrossX;
    corners[1] = backY + acrossY;
    corners[2] = chevron->x + chevron->dirX * halfLength;
    corners[3] = chevron->y + chevron->dirY * halfLength;
    corners[4] = backX - acrossX;
    corners[5] = backY - acrossY;
}
