/*
 * Moves the kept settings between the settings store and g_state: loading copies every stored
 * field into the state, and saving builds a fresh record from it. g_state.settingsUnsaved makes a
 * failed save be reported only once per run. LoadRememberedSettings runs before the window exists
 * and leaves its message in a note, which ShowSettingsNote shows later.
 */
#include "shell/remember_settings.h"

#include <stdio.h>

#include "settings/settings_store.h"
#include "state/viewer_box.h"
#include "state/viewer_state.h"

static const char kSettingsCaption[] = "Hollowmarrane Package Viewer";

// player.kept and route.heightFilter are set together with player.on and heightFilter, so both
// copies start equal.
static void ApplyRememberedSettings(const ViewerSettings* settings)
{
    g_state.info.on = settings->infoLayer;
    g_state.pin.set = settings->pinSet;
    g_state.pin.x = settings->pinX;
    g_state.pin.y = settings->pinY;
    g_state.keepAbove = settings->keepAbove;
    g_state.player.on = settings->playerMode;
    g_state.player.kept = settings->playerMode;
    g_state.heightFilter = settings->heightFilter;
    g_state.route.heightFilter = settings->heightFilter;
    WindowPlace* place = &g_state.player.place;
    place->kept = settings->windowKept;
    place->x = settings->windowX;
    place->y = settings->windowY;
    place->width = settings->windowWidth;
    place->height = settings->windowHeight;
    place->maximised = settings->windowMaximised;
    place->viewKept = settings->viewKept;
    place->viewX = settings->viewX;
    place->viewY = settings->viewY;
    place->zoom = settings->viewZoom;
    snprintf(g_state.player.lastSavegame, sizeof g_state.player.lastSavegame, "%s",
             settings->lastSavegame);
}

// Starts from ResetSettings, so fields not copied here keep their defaults; a pin that is not set
// is written as 0,0 rather than its stale coordinates.
static void SettingsOfState(ViewerSettings* settings)
{
    ResetSettings(settings);
    settings->infoLayer = g_state.info.on;
    settings->pinSet = g_state.pin.set;
    settings->pinX = g_state.pin.set ? g_state.pin.x : 0.0f;
    settings->pinY = g_state.pin.set ? g_state.pin.y : 0.0f;
    settings->keepAbove = g_state.keepAbove;
    settings->playerMode = g_state.player.kept;
    settings->heightFilter = g_state.heightFilter;
    const WindowPlace* place = &g_state.player.place;
    settings->windowKept = place->kept;
    settings->windowX = place->x;
    settings->windowY = place->y;
    settings->windowWidth = place->width;
    settings->windowHeight = place->height;
    settings->windowMaximised = place->maximised;
    settings->viewKept = place->viewKept;
    settings->viewX = place->viewX;
    settings->viewY = place->viewY;
    settings->viewZoom = place->zoom;
    snprintf(settings->lastSavegame, sizeof settings->lastSavegame, "%s",
             g_state.player.lastSavegame);
}

void LoadRememberedSettings(char* note, size_t size)
{
    ViewerSettings settings;
    SettingsLoad load;
    SettingsFound found = LoadViewerSettings(&settings, &load);
    // Applied whatever LoadViewerSettings reported; only the note and the unsaved flag depend on
    // `found`.
    ApplyRememberedSettings(&settings);
    note[0] = '\0';
    // A file left as it is (one the viewer could neither read nor keep
    // aside) is never written: said here, not again at each change.
    g_state.settingsUnsaved = found == kSettingsUnreadable;
    // A read-only file that reads whole needs no word at the start; the
    // first change that cannot be kept says why.
    if (found == kSettingsReadOnly && load.why == NULL && load.passedOver == 0) {
        return;
    }
    SettingsLoadMessage(&load, note, size);
}

void ShowSettingsNote(const char* note)
{
    if (note[0] != '\0') {
        ShowViewerBox(note, kSettingsCaption);
    }
}

void RememberSettings(void)
{
    ViewerSettings settings;
    SettingsOfState(&settings);
    // `why` holds a path plus room for a reason; `text` adds 128 bytes for the sentences around
    // it.
    char why[MAX_PATH + 256];
    SettingsSaved saved = SaveViewerSettings(&settings, why, sizeof why);
    char text[sizeof why + 128];
    if (saved == kSettingsSavedKeptAside) {
        // A file that cannot be read appeared in its place meanwhile.
        ShowViewerBox(why, kSettingsCaption);
        return;
    }
    // A save that succeeded ends here quietly, and so does a failure already told this run or an
    // unreadable file that was left as it is at load.
    if (saved == kSettingsSaved || g_state.settingsUnsaved) {
        return;
    }
    // Set before the box, so later changes in this run stay silent.
    g_state.settingsUnsaved = 1;
    snprintf(text, sizeof text,
             "Your settings could not be kept for the next start:\n%s.\n\n"
             "The viewer goes on; the settings hold until it ends.",
             why);
    ShowViewerBox(text, kSettingsCaption);
}
