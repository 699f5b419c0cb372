// The program's icon resource, which the models and dialogs hand to the dialogs they run.
#pragma once

#include <windows.h>

#include "CWinApp.h"

const WORD KeldraProgramIconId = 136;

// The program's icon for a player's caption, loaded unshared so that it is ours to destroy once
// the dialog has gone; null when the program has none. Declared before the dialog that shows it.
class ProgramIcon
{
public:
    ProgramIcon()
        : m_icon(static_cast<HICON>(::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(KeldraProgramIconId),
                                                 IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)))
    {
    }
    ~ProgramIcon()
    {
        if (m_icon != nullptr)
        {
            ::DestroyIcon(m_icon);
        }
    }
    ProgramIcon(const ProgramIcon&) = delete;
    ProgramIcon& operator=(const ProgramIcon&) = delete;

    HICON Get() const { return m_icon; }

private:
    HICON m_icon;
};
