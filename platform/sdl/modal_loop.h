// The message loop of the layer's modal dialogs.
#ifndef HM_PLATFORM_SDL_MODAL_LOOP_H
#define HM_PLATFORM_SDL_MODAL_LOOP_H

#include "platform/win32.h"

// How long a modal dialog waits for its own work between two pumps.
const int kModalPollMilliseconds = 15;

// One turn of a modal dialog's loop: the pending messages of the layer's
// windows are taken; paint, size, focus and timer messages are dispatched,
// input and dropped files are dropped (the owner is disabled while the
// dialog is up), and a quit message is posted again for the main loop to
// see.
void PumpModalMessages(HWND owner);

// After a box that SDL showed on its own (its loop is not ours): takes
// SDL's whole queue and puts back, in order, what a disabled owner would
// still have received. Key and button releases stay, so a key let go while
// the box was up is not held for ever; presses, motion, the wheel and drops
// are dropped.
void DropInputMadeWhileModal(void);

#endif
