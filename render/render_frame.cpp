// One frame: the map square in perspective, a red marker per package, and
// the overlay with the side panel or the help box.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "state/viewer_state.h"
#include "view/player_view.h"
#include "view/view_geometry.h"
#include "render/guide_draw.h"
#include "render/info_draw.h"
#include "guide/height_filter.h"
#include "guide/info_text.h"
#include "guide/route_summary.h"
#include "guide/info_view.h"
#include "render/marker_shape.h"
#include "render/player_overlay.h"
#include "render/route_draw.h"
#include "render/panel_layout.h"
#include "render/render.h"

#include "state/current_view.h"
#include "state/file_name.h"

static const int kPanelTextInset = 160;
static const int kHelpHalfWidth = 280;
static const int kHelpTextInset = 256;
static const int kHelpMargin = 32;

struct HudLine {
    int y;
    const char* text;
};

// Every help line is 34 characters.
static const HudLine kHelpLines[] = {
    {48, "   Hollowmarrane Package Viewer   "},
    {64, "   Free and open source software  "},
    {80, "   More help: README.md           "},
    {112, "    Keys:                         "},
    {128, "  Directional Keys or             "},
    {144, "  Mouse Leftklick & drag          "},
    {160, "                        :  move   "},
    {176, "  '+' / '-'  and Mousewheel       "},
    {192, "                        :  zoom   "},
    {224, "  'O' : Open Savegame             "},
    {256, "  ESC : Exit                      "},
    {288, "    Press 'H' again to exit help  "},
};

// The side panel's lines after the count.
static const HudLine kPanelLines[] = {
    {30, " packages "},
    {46, "   left   "},
    {70, " Press 'H'"},
    {86, " for help"},
};
static const int kPanelCountY = 14;
// The panel's lines beyond the classic ones start under " for help".
// The dark rim of the player's mode's markers: the shape drawn this much
// larger, in this colour, behind the red one.
static const float kOutlineGrowth = 1.4f;
static const float kOutlineColour[3] = {0.08f, 0.0f, 0.0f};

static void DrawMap(void)
{
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glPushMatrix();
    glTranslatef(g_state.panX, g_state.panY, -g_state.zoom);
    glBindTexture(GL_TEXTURE_2D, g_state.mapTexture);
    glEnable(GL_TEXTURE_2D);
    // Texture row 0 is the picture's bottom row, along y = -1: upright.
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(1.0f, -1.0f);
    glEnd();
    glPopMatrix();
}

// The markers lie in the map's own plane; they show because they are drawn
// after it with the depth test off.
static void DrawMarkers(void)
{
    glColor3f(1.0f, 0.0f, 0.0f);
    glDisable(GL_TEXTURE_2D);
    for (int i = 0; i < g_state.packages.packageCount; i++) {
        const PackageEntry* p = &g_state.packages.entries[i];
        if (!HeightFilterKeeps(g_state.heightFilter, p->z)) {
            continue;
        }
        glPushMatrix();
        PlanePoint at = WorldToPlane(p->x, p->y, g_state.panX, g_state.panY);
        glTranslatef(at.x, at.y, -g_state.zoom);
        DrawMarkerShape(p->z, 1.0f);
        glPopMatrix();
    }
}

// Overlay units are window pixels, origin top-left, y downwards.
static void BeginOverlay(int w, int h)
{
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, g_state.fontTexture);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, (double)(w - 1), (double)(h - 1), 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glDisable(GL_CULL_FACE);
}

// Text is white glyphs on black: under this blend function a white pixel
// stays white and a black one leaves what is beneath. It stays in force
// after the frame, so later frames blend the background quads with it too.
static void BeginText(void)
{
    glEnable(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBlendFunc(GL_SRC_COLOR, GL_ONE_MINUS_SRC_COLOR);
}

static void DrawHelpBox(int w, int h)
{
    DrawOverlayRect(0.3f, 0.3f, 0.3f, 1.0f, w / 2 - kHelpHalfWidth, kHelpMargin,
                    w / 2 + kHelpHalfWidth, h - kHelpMargin);
    BeginText();
    for (const HudLine& line : kHelpLines) {
        DrawHudText((GLuint)(w / 2 - kHelpTextInset), (GLuint)line.y, line.text);
    }
}

static void DrawSidePanel(int w, int h, const PanelExtraLines* extra)
{
    DrawOverlayRect(0.2f, 0.2f, 0.2f, 0.7f, w - kPanelWidth, 0, w, h);
    BeginText();
    // Wide enough for any int, so a count above 999 only widens the text.
    char count[24];
    snprintf(count, sizeof count, "  %3d", g_state.packages.packageCount);
    DrawHudText((GLuint)(w - kPanelTextInset), (GLuint)kPanelCountY, count);
    for (const HudLine& line : kPanelLines) {
        DrawHudText((GLuint)(w - kPanelTextInset), (GLuint)line.y, line.text);
    }
    DrawExtraLines(extra, w - kPanelTextInset, kExtraLinesY, 1);
}

// The player's mode's markers: the same shapes and limits, at least a
// readable size, each on a dark rim that sets it off from any ground.
// All rims in one draw, then all markers in another: the software renderer
// pays for every draw and every change of colour.
static void DrawPlayerMarkers(float scale)
{
    glDisable(GL_TEXTURE_2D);
    for (int pass = 0; pass < 2; pass++) {
        if (pass == 0) {
            glColor3fv(kOutlineColour);
        } else {
            glColor3f(1.0f, 0.0f, 0.0f);
        }
        float size = pass == 0 ? scale * kOutlineGrowth : scale;
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < g_state.packages.packageCount; i++) {
            const PackageEntry* p = &g_state.packages.entries[i];
            if (!HeightFilterKeeps(g_state.heightFilter, p->z)) {
                continue;
            }
            PlanePoint at = WorldToPlane(p->x, p->y, g_state.panX, g_state.panY);
            EmitMarkerTriangles(at.x, at.y, -g_state.zoom, p->z, size);
        }
        glEnd();
    }
}

// The player's mode draws the map's plane in the area left of the panel:
// its own viewport and perspective for the plane, the window's again for
// the overlay.
static void BeginPlayerPlane(const ViewGeometry* view)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective((double)kFieldOfView,
                   (double)view->viewportWidth / (double)view->viewportHeight,
                   (double)kNearPlane, kFarPlane);
    glMatrixMode(GL_MODELVIEW);
    glViewport(view->viewportX, 0, view->viewportWidth, view->viewportHeight);
}

static void EndPlayerPlane(int w, int h)
{
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

static void EndOverlay(void)
{
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// The player's panel says how the savegame is; any panel shows the height
// filter while one is on.
static void AddStatus(int player, PanelExtraLines* extra)
{
    PanelStatus status;
    memset(&status, 0, sizeof status);
    status.showSavegame = player && g_state.followedPath[0] != '\0';
    status.savegameGone = g_state.savegameGone;
    if (g_state.lastReadTime != 0) {
        const struct tm* local = localtime(&g_state.lastReadTime);
        if (local != NULL) {
            status.readKnown = 1;
            status.readHours = local->tm_hour;
            status.readMinutes = local->tm_min;
            status.readSeconds = local->tm_sec;
        }
    }
    status.collectedSinceStart = g_state.collectedSinceStart;
    status.showHeights =
        (player && g_state.packages.entries != NULL) || g_state.heightFilter != kShowAllHeights;
    status.heightFilter = g_state.heightFilter;
    CountHeightClasses(&g_state.packages, status.heightCounts);
    AddPanelStatus(&status, extra);
}

void RenderFrame(void)
{
    int w = g_state.clientWidth;
    int h = g_state.clientHeight;

    glClearColor(0.05f, 0.05f, 0.1f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    // What the user asked for beyond the classic frame, found once.
    int player = g_state.player.on;
    ViewGeometry view = CurrentViewGeometry(&g_state);
    InfoView info;
    const InfoView* shownInfo = NULL;
    if (g_state.info.on) {
        ComputeFilteredInfoView(&view, &g_state.packages, g_state.heightFilter, &g_state.pin,
                                g_state.pointerInside, g_state.mouseX, g_state.mouseY, &info);
        shownInfo = &info;
    }
    const PackageEntry* marked =
        shownInfo != NULL && info.markedIndex >= 0 ? &g_state.packages.entries[info.markedIndex]
                                                   : NULL;
    int collected = PickupShown(&g_state.pickups, g_state.clockMs)
                        ? g_state.pickups.ghosts.packageCount
                        : 0;
    RouteSummary route;
    const RouteSummary* shownRoute = NULL;
    if (g_state.route.on) {
        float fromX = g_state.pin.x;
        float fromY = g_state.pin.y;
        if (!g_state.pin.set) {
            ViewCentreInWorld(&view, &fromX, &fromY);
        }
        SummariseRoute(g_state.route.order, g_state.route.count, &g_state.packages, &g_state.pin, fromX, fromY, &route);
        route.planning = g_state.route.planning != NULL;
        shownRoute = &route;
    }
    PanelExtraLines extra;
    LayOutExtraLines(collected, shownInfo, &g_state.packages, shownRoute, &extra);
    AddStatus(player, &extra);

    // The viewer's own grid over whatever map is shown: in the player's
    // mode, and with the information layer.
    MapGuides guides;
    // The classic panel lies over the map's right; the player's lies beside it.
    LayOutMapGuides(&view, player || g_state.info.on || g_state.gridShown,
                    player ? 0 : kPanelWidth, &guides);
    float markerScale = player ? PlayerMarkerScale(&view) : 1.0f;
    if (player) {
        BeginPlayerPlane(&view);
    }
    DrawMap();
    DrawGridLines(&view, &guides);
    DrawRoute(&view, &g_state.route, &g_state.packages, &g_state.pin, markerScale);
    if (player) {
        DrawPlayerMarkers(markerScale);
    } else {
        DrawMarkers();
    }
    DrawPinRingAndGhosts(&view, &g_state.pin, marked, &g_state.pickups, g_state.clockMs, markerScale);
    DrawGuideLabels(&view, &guides, shownInfo, &g_state.route, &g_state.packages,
                    g_state.heightFilter, markerScale, g_state.fontTexture);
    if (player) {
        EndPlayerPlane(w, h);
    }

    BeginOverlay(w, h);
    if (player) {
        // The help box lies left of the panel, which stays with its count.
        const char* missing = NULL;
        char name[MAX_PATH];
        if (g_state.player.lastMissing) {
            missing = FileNameOfPath(g_state.followedPath, name, sizeof name);
        }
        DrawPlayerPanel(w, h, g_state.packages.packageCount, g_state.packages.entries != NULL,
                        missing, &extra);
        if (g_state.showHelp) {
            DrawPlayerHelp(w, h);
        }
    } else if (g_state.showHelp) {
        DrawHelpBox(w, h);
    } else {
        DrawSidePanel(w, h, &extra);
    }
    EndOverlay();

    SwapBuffers(g_state.hDC);
}
