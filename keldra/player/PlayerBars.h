// The status bar and the tool bar of the player and the audio replacer.
#pragma once

#include "CDialog.h"
#include "CVxStatusBar.h"
#include "CVxToolBarCtrl.h"

// A black status bar with a stretching state pane and a position pane (`panes`, in that order),
// along the bottom of the dialog, which grows by the bar's height so the controls keep their
// places. A bar that cannot be made throws CVxNotInitializedException.
void CreatePlayerStatusBar(CDialog* dialog, CVxStatusBar& bar, UINT id, const UINT (&panes)[2]);
// A flat tool bar from the resource `toolBarId`, put where the template's place holder `placeId`
// stands. A bar that cannot be made, or a template without the place holder, throws
// CVxNotInitializedException.
void CreatePlayerToolBar(CDialog* dialog, CVxToolBarCtrl& bar, int placeId, UINT toolBarId);
