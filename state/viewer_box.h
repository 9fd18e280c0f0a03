// The one way the viewer shows a box of its own: modal, owned by its
// window, and counted while it is up, so that nothing the window's timer or
// a drop would start happens under it.
#ifndef HM_STATE_VIEWER_BOX_H
#define HM_STATE_VIEWER_BOX_H

// Shows `text` captioned `caption` and returns when the user has closed it.
void ShowViewerBox(const char* text, const char* caption);

// For a call that may show boxes of its own (a dialog, the picture loader):
// counted as a box for as long as it runs.
void BeginModalWork(void);
void EndModalWork(void);

// 1 while a box or dialog is up.
int ModalWorkUnderway(void);

#endif
