/*
 * Shows the drawing options and writes the user's changes back to the model. Pen width, colour and
 * cursor go there straight from their handlers. The hot key is held in m_key and m_modifiers until
 * ValidateHotkey accepts it, which happens when the page loses activation or the sheet is being
 * cancelled. A rejected key keeps the user on the page and leaves the model's hot key as it was.
 */
#include "CKeldraDrawingPadPropDlg.h"

#include "CArray.h"
#include "CColorDialog.h"
#include "CPropertySheet.h"
#include "CVxStringDepository.h"
#include "CWinApp.h"
#include "IKeldraHotkeySheet.h"
#include "KeldraDialogsResources.h"

namespace {

enum PageText
{
    F12ReservedText = 0,
    HotkeyTakenText = 1
};

const CVxStringDepository& PageTexts()
{
    static const CVxStringDepository texts = {
        {F12ReservedText,
         "The F12 key is reserved for use by Windows debugger at all times. Please select another hot key."},
        {HotkeyTakenText, "Hot key is already selected, please select another hot key."},
    };
    return texts;
}

const int kMinPenWidth = CKeldraAppDrawingOptionsModel::kMinPenWidth;
const int kMaxPenWidth = CKeldraAppDrawingOptionsModel::kMaxPenWidth;

void ShowError(int text)
{
    AfxMessageBox(PageTexts().GetString(text), MB_OK | MB_ICONERROR);
}

} // namespace

BEGIN_MESSAGE_MAP(CKeldraDrawingPadPropDlg, CPropertyPage)
    ON_EN_CHANGE(IDC_KELDRA_DRAWING_HOTKEY, OnHotkeyChanged)
    ON_NOTIFY(CVxValueCombo::kValueChangedCode, IDC_KELDRA_DRAWING_PEN_WIDTH, OnPenWidthChanged)
    ON_CBN_SELCHANGE(IDC_KELDRA_DRAWING_CURSOR, OnCursorChanged)
    ON_BN_CLICKED(IDC_KELDRA_DRAWING_PEN_COLOR, OnPenColor)
END_MESSAGE_MAP()

CKeldraDrawingPadPropDlg::CKeldraDrawingPadPropDlg(CKeldraAppDrawingOptionsModel& model)
    : CPropertyPage(IDD_KELDRA_DRAWING), m_model(model), m_penWidthField(kMinPenWidth, kMaxPenWidth, kMinPenWidth),
      m_key(model.GetStartDrawingHotkeyKey()), m_modifiers(model.GetStartDrawingHotkeyModifiers())
{
}

CKeldraDrawingPadPropDlg::~CKeldraDrawingPadPropDlg()
{
    // The combo only borrows the image list, so the page has to free it.
    if (m_cursorImages)
        ImageList_Destroy(m_cursorImages);
}

BOOL CKeldraDrawingPadPropDlg::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    // The width field takes the place and id of its placeholder in the template.
    CWnd* placeholder = GetDlgItem(IDC_KELDRA_DRAWING_PEN_WIDTH);
    RECT place;
    placeholder->GetWindowRect(&place);
    // GetWindowRect answers in screen coordinates, while a child window is placed in its parent's
    // client coordinates.
    ScreenToClient(&place);
    // Destroyed before the new field is created, so that two controls never share the id and
    // GetDlgItem finds the right one.
    placeholder->DestroyWindow();
    m_penWidthField.Create(this, place, "", IDC_KELDRA_DRAWING_PEN_WIDTH, CVxValueCombo::kNotifyNone);
    m_colorPreview.SubclassDlgItem(IDC_KELDRA_DRAWING_COLOR_PREVIEW, this);

    FillCursors();
    m_penColor = m_model.GetPenColor();
    m_colorPreview.SetColor(m_penColor);
    // Notifications stay off while the range and value are set, so that loading the page does not
    // count as a change by the user. They are turned on afterwards.
    m_penWidthField.SetNotifyMode(CVxValueCombo::kNotifyNone);
    m_penWidthField.SetRange(kMinPenWidth, kMaxPenWidth);
    m_penWidthField.SetValue(m_model.GetPenWidth());
    m_penWidthField.SetNotifyMode(CVxValueCombo::kNotifyOnRelease);
    m_key = m_model.GetStartDrawingHotkeyKey();
    m_modifiers = m_model.GetStartDrawingHotkeyModifiers();
    ShowHotkey();
    return TRUE;
}

// Builds one image per cursor resource and then one combo entry per image. The entries carry no
// text, only the picture.
void CKeldraDrawingPadPropDlg::FillCursors()
{
    CArray<UINT> ids;
    m_model.GetCursorIds(ids);
    m_cursorImages = ImageList_Create(GetSystemMetrics(SM_CXCURSOR), GetSystemMetrics(SM_CYCURSOR),
                                      ILC_COLOR4 | ILC_MASK, static_cast<int>(ids.GetSize()), 0);
    ImageList_SetBkColor(m_cursorImages, GetSysColor(COLOR_WINDOW));
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
    {
        const HCURSOR cursor = static_cast<HCURSOR>(
            LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(ids[i]), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
        if (cursor == nullptr)
            continue;
        ImageList_AddIcon(m_cursorImages, cursor);
        // The image list keeps its own copy of the picture, and a cursor loaded without LR_SHARED
        // is the loader's to destroy.
        DestroyCursor(cursor);
    }
    const int count = ImageList_GetImageCount(m_cursorImages);
    if (count == 0)
        return;
    const HWND combo = GetDlgItem(IDC_KELDRA_DRAWING_CURSOR)->GetSafeHwnd();
    ::SendMessageA(combo, CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_cursorImages));
    for (int i = 0; i < count; ++i)
    {
        COMBOBOXEXITEMA item = {};
        item.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE;
        item.iItem = i;
        item.iImage = i;
        item.iSelectedImage = i;
        ::SendMessageA(combo, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(m_model.GetCursorIndex()), 0);
}

void CKeldraDrawingPadPropDlg::ShowHotkey()
{
    // The control expects the key in the low byte and the modifiers in the high byte. Ctrl+F5 is
    // key 0x74 with modifier 0x02, sent as 0x0274; OnHotkeyChanged takes it apart the same way.
    GetDlgItem(IDC_KELDRA_DRAWING_HOTKEY)->SendMessage(HKM_SETHOTKEY, MAKEWORD(m_key, m_modifiers));
}

void CKeldraDrawingPadPropDlg::OnHotkeyChanged()
{
    const LRESULT hotkey = GetDlgItem(IDC_KELDRA_DRAWING_HOTKEY)->SendMessage(HKM_GETHOTKEY);
    if (LOBYTE(LOWORD(hotkey)) == VK_F12)
    {
        ShowError(F12ReservedText);
        // m_key and m_modifiers have not been touched yet, so this puts the last accepted hot key
        // back.
        ShowHotkey();
        return;
    }
    m_key = LOBYTE(LOWORD(hotkey));
    m_modifiers = HIBYTE(LOWORD(hotkey));
}

void CKeldraDrawingPadPropDlg::OnPenWidthChanged(NMHDR*, LRESULT* pResult)
{
    m_model.SetPenWidth(m_penWidthField.GetValue());
    *pResult = 0;
}

void CKeldraDrawingPadPropDlg::OnCursorChanged()
{
    const LRESULT index = GetDlgItem(IDC_KELDRA_DRAWING_CURSOR)->SendMessage(CB_GETCURSEL);
    // An index of -1 means no selection and leaves the model's cursor alone.
    if (index >= 0)
        m_model.SetCursorIndex(static_cast<int>(index));
}

void CKeldraDrawingPadPropDlg::OnPenColor()
{
    CColorDialog dialog(m_penColor);
    if (dialog.DoModal() == IDOK)
        m_penColor = dialog.GetColor();
    // After a cancelled colour dialog m_penColor is unchanged, so these two calls simply set the
    // same colour again.
    m_colorPreview.SetColor(m_penColor);
    m_model.SetPenColor(m_penColor);
}

BOOL CKeldraDrawingPadPropDlg::OnKillActive()
{
    // The base class is asked only after the hot key has been accepted.
    return ValidateHotkey() && CPropertyPage::OnKillActive();
}

BOOL CKeldraDrawingPadPropDlg::OnQueryCancel()
{
    // Cancelling is checked too, so a hot key already in use also stops the sheet from closing
    // this way.
    return ValidateHotkey() && CPropertyPage::OnQueryCancel();
}

BOOL CKeldraDrawingPadPropDlg::ValidateHotkey()
{
    // Modifiers alone make no hot key.
    if (m_key == 0 && m_modifiers != 0)
    {
        m_modifiers = 0;
        ShowHotkey();
    }
    // Without a sheet there is nobody to ask, and the key is accepted.
    if (m_sheet && !m_sheet->IsHotkeyUnique(this, m_key, m_modifiers))
    {
        CPropertySheet* sheet = dynamic_cast<CPropertySheet*>(GetParent());
        // The page may be checked while another one is in front; it has to be visible before its
        // error appears and its field takes the focus.
        if (sheet && sheet->GetActivePage() != this)
            sheet->SetActivePage(this);
        ShowError(HotkeyTakenText);
        // The duplicate is cleared from the page, but returning before the call below keeps it out
        // of the model.
        m_key = 0;
        m_modifiers = 0;
        ShowHotkey();
        GetDlgItem(IDC_KELDRA_DRAWING_HOTKEY)->SetFocus();
        return FALSE;
    }
    m_model.SetStartDrawingHotkey(m_key, m_modifiers);
    return TRUE;
}
