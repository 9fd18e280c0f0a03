#include "shell/remember_settings.h"

#include <stdio.h>

#include "core/settings_store.h"
#include "core/viewer_box.h"
#include "core/viewer_state.h"

void ApplyRememberedSettings(const ViewerSettings* settings)
{
    g_state.info.on = settings->infoLayer;
    g_state.pin.set = settings->pinSet;
    g_state.pin.x = settings->pinX;
    g_state.pin.y = settings->pinY;
    g_state.keepAbove = settings->keepAbove;
    g_state.player.on = settings->playerMode;
    g_state.player.kept = settings->playerMode;
    snprintf(g_state.player.lastSavegame, sizeof g_state.player.lastSavegame, "%s",
             settings->lastSavegame);
}

static void SettingsOfState(ViewerSettings* settings)
{
    ResetSettings(settings);
    settings->infoLayer = g_state.info.on;
    settings->pinSet = g_state.pin.set;
    settings->pinX = g_state.pin.set ? g_state.pin.x : 0.0f;
    settings->pinY = g_state.pin.set ? g_state.pin.y : 0.0f;
    settings->keepAbove = g_state.keepAbove;
    settings->playerMode = g_state.player.kept;
    snprintf(settings->lastSavegame, sizeof settings->lastSavegame, "%s",
             g_state.player.lastSavegame);
}

void RememberSettings(void)
{
    ViewerSettings settings;
    SettingsOfState(&settings);
    char why[MAX_PATH + 128];
    if (SaveViewerSettings(&settings, why, sizeof why) || g_state.settingsUnsaved) {
        return;
    }
    g_state.settingsUnsaved = 1;
    char text[sizeof why + 128];
    snprintf(text, sizeof text,
             "Your settings could not be kept for the next start:\n%s.\n\n"
             "The viewer goes on; the settings hold until it ends.",
             why);
    ShowViewerBox(text, "Hollowmarrane Package Viewer");
}
