// The play control's notifications: state, errors, position and selection changes.
#include "CMMPlayerDlg.h"
#include "PlayerMessageBox.h"
#include "VxErrorTexts.h"

namespace {

enum NotificationKind
{
    StateChanged = 0,
    PlaybackError = 1,
    PositionChanged = 2,
    SelectionChanged = 3,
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
    default: // disc events come with the disc commands
        break;
    }
    return 0;
}
