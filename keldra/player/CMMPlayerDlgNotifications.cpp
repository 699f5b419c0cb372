// The play control's notifications: state, errors, position and selection changes, disc events.
#include "CMMPlayerDlg.h"
#include "PlayerDvd.h"
#include "PlayerMessageBox.h"
#include "PlayerNotification.h"
#include "VxErrorTexts.h"

// The kind decides how value is read: as an HRESULT, a slider position, two packed words or a
// pointer to an event. Kinds not listed are ignored, and the answer is 0 in each case.
LRESULT CMMPlayerDlg::OnPlayerNotification(WPARAM kind, LPARAM value)
{
    switch (kind)
    {
    case PlayerStateChanged:
        UpdateStateText();
        UpdateToolBar();
        break;
    case PlayerPlaybackError:
        PlayerMessageBox(m_hWnd, GetHResultText(static_cast<HRESULT>(value)));
        SetFileName(CString(), TRUE);
        break;
    case PlayerPositionChanged:
        m_seekSlider.SetPos(static_cast<int>(value));
        UpdatePositionText();
        UpdateToolBar();
        break;
    case PlayerSelectionChanged:
        // The start travels in the low word and the end in the high word, so neither can exceed
        // 65535.
        m_seekSlider.SetSelection(LOWORD(value), HIWORD(value));
        m_seekSlider.Invalidate();
        break;
    case PlayerDiscEvent:
    {
        const PlayerDvdEvent* event = reinterpret_cast<const PlayerDvdEvent*>(value);
        OnDvdEvent(event->code, event->parameter);
        break;
    }
    default:
        break;
    }
    return 0;
}
