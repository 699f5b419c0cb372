// The command-UI object of a bitmap-menu item: a new text of an owner-drawn item goes to its
// item data, so the item stays owner-drawn.
#pragma once

#include "CMenuCmdUI.h"

class CBitmapMenuCmdUI : public CMenuCmdUI
{
public:
    void SetText(LPCSTR lpszText) override;
};
