// Drawing what the viewer shows beyond the classic frame: in the map's
// plane the pin, the ring around the package under the pointer and the
// fading ghosts of collected packages (after the markers); in the side panel
// the lines of LayOutExtraLines (after the classic text). Every GL state
// changed here is put back before the classic drawing goes on, and nothing
// at all is drawn or changed when there is nothing to show.
#ifndef HM_RENDER_INFO_DRAW_H
#define HM_RENDER_INFO_DRAW_H

#include "state/info_records.h"
#include "guide/info_text.h"
#include "guide/info_view.h"

// The view's pan and zoom place the plane as the markers are placed.
// `marked`: the package to ring, or NULL; `clockMs`: the pass's time;
// `markerScale`: how much larger than the classic markers those of this
// view are drawn (the ghosts, the ring and the pin grow with them).
void DrawPinRingAndGhosts(const ViewGeometry* view, const PinRecord* pin, const PackageEntry* marked,
                 const PickupRecord* pickups, DWORD clockMs, float markerScale);

// The panel's extra lines at overlay x, from the row at overlay y `firstY`,
// glyphs `scale` times their size, 16 * scale pixels a row.
void DrawExtraLines(const PanelExtraLines* extra, int x, int firstY, int scale);

// Whether a pickup is still shown at `clockMs`.
int PickupShown(const PickupRecord* pickups, DWORD clockMs);

#endif
