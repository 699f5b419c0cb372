// Whether the player dialog's update handler enables a command, asked as the framework asks it
// before it shows a menu: 1 or 0, or -1 when no handler answers.
#pragma once

#include "CCmdUI.h"
#include "CMMPlayerDlg.h"

class CommandEnabledProbe : public CCmdUI
{
public:
    int enabled = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
};

inline int Enabled(CMMPlayerDlg& player, UINT id)
{
    CommandEnabledProbe probe;
    probe.m_nID = id;
    probe.DoUpdate(&player, FALSE);
    return probe.enabled;
}
