/*
 * Picks a round bar length for the view's scale and lays out the bar and its number in the
 * viewport's bottom right corner, with sizes grown by the text scale. A layout whose box, margin
 * included, does not fit inside the viewport yields no bar.
 */
#include "guide/scale_bar.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

int ScaleBarLength(double pixelsPerUnit)
{
    if (!isfinite(pixelsPerUnit) || pixelsPerUnit <= 0.0) {
        return 0;
    }
    static const int kSteps[3] = {1, 2, 5};
    int best = kScaleBarShortest;
    // Lengths rise through 1, 2, 5 up to 5000, so the last one that meets both limits is the
    // longest; for example, at 0.3 pixels per unit, 500 takes 150 pixels and 1000 takes 300, so
    // 500 is chosen.
    for (int power = 1; power <= 1000; power *= 10) {
        for (int step : kSteps) {
            int length = step * power;
            if (length <= kScaleBarLongest && length * pixelsPerUnit <= kScaleBarMaxPixels) {
                best = length;
            }
        }
    }
    return best;
}

void LayOutScaleBar(const GuideView* view, int textScale, ScaleBar* out)
{
    memset(out, 0, sizeof *out);
    if (!GuideViewIsUsable(view) || textScale < 1 || textScale > kMaxTextScale) {
        return;
    }
    int length = ScaleBarLength(view->pixelsPerUnit);
    int margin = 8 * textScale;
    int gap = 2 * textScale;
    int textHeight = kFontCellPixels * textScale;

    ScaleBar bar;
    memset(&bar, 0, sizeof bar);
    bar.length = length;
    bar.pixels = length * view->pixelsPerUnit;
    snprintf(bar.text, sizeof bar.text, "%d", length);
    bar.tick = 6 * textScale;
    bar.barRight = view->viewportX + view->viewportWidth - margin;
    bar.barLeft = bar.barRight - (int)lround(bar.pixels);
    bar.barY = view->viewportY + view->viewportHeight - margin;
    int textWidth = (int)strlen(bar.text) * kFontCellPixels * textScale;
    bar.textX = (bar.barLeft + bar.barRight - textWidth) / 2;
    bar.textY = bar.barY - bar.tick - gap - textHeight;
    int left = bar.textX < bar.barLeft ? bar.textX : bar.barLeft;
    // The right end is one past barRight, so the bar's last pixel is included, unless the text
    // reaches further.
    int right = bar.textX + textWidth > bar.barRight + 1 ? bar.textX + textWidth : bar.barRight + 1;
    PixelBox drawn = {left, bar.textY, right, bar.barY + 1};
    bar.box = GrowBox(&drawn, gap);
    PixelBox viewport = ViewportBox(view);
    if (BoxInside(&bar.box, &viewport)) {
        *out = bar;
    }
}
