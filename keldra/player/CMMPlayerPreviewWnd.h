// The player's video window: a black child of the video area into which the play control
// draws. While the player's lock flag is set, moves of it (the toolkit's own) are turned into one
// layout pass of the player and the window stays where the player put it. A click on it leaves
// full screen.
#pragma once

#include "CVxStatic.h"

class CMMPlayerDlg;

class CMMPlayerPreviewWnd : public CVxStatic
{
public:
    // The position flags of a move turned away: neither move, size, redraw nor activate, and
    // no further changing notices.
    static const UINT kKeepPlace = 0x71F;

    // A black child of the parent with the rectangle and id, reporting to the dialog.
    BOOL Create(CMMPlayerDlg* dialog, const RECT& rect, CWnd* parent, UINT id);

protected:
    LRESULT OnWindowPosChanging(WPARAM, LPARAM windowPos);
    void OnLButtonDown(UINT flags, POINT point);
    DECLARE_MESSAGE_MAP()

private:
    CMMPlayerDlg* m_dialog = nullptr;
};
