// The narrowest width at which a read-only rich edit shows its text in no more lines than at
// half the screen's width: a binary search over widths up to the full-screen client width. The
// control reports each trial's size through EN_REQUESTRESIZE, which the dialog stores in
// measured (its OnWndMsg handles the notification), so measured holds the size of the last trial.
#pragma once

#include <windows.h>

class CRichEditCtrl;

void FitRichEditWidth(CRichEditCtrl& edit, const SIZE& measured);
