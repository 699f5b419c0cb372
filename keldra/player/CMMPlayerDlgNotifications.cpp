// The play control's notifications: state, errors, position and selection changes, disc events.
#include "CMMPlayerDlg.h"
#include "PlayerDvd.h"
#include "PlayerMessageBox.h"
#include "VxErrorTexts.h"

namespace {

enum NotificationKind
{
    StateChanged = 0,
    PlaybackError = 1,
    PositionChanged = 2,
    SelectionChanged = 3,
    DiscEvent = 4,
};

} // namespace

LRESULT CMMPlayerDlg::OnPlayerNotification(WPARAM kind, LPARAM value)
{
    switch (kind)
    {
    case StateChanged:
        UpdateStateText();
        UpdateToolBar();
        break;
    case PlaybackError:
        PlayerMessageBox(m_hWnd, GetHResultText(static_cast<HRESULT>(value)));
        SetFileName(CString(), TRUE);
        break;
    case PositionChanged:
        m_seekSlider.SetPos(static_cast<int>(value));
        UpdatePositionText();
        UpdateToolBar();
        break;
    case SelectionChanged:
        m_seekSlider.SetSelection(LOWORD(value), HIWORD(value));
        m_seekSlider.Invalidate();
        break;
    case DiscEvent:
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
