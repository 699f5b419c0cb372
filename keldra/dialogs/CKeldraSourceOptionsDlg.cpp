/*
 * Shows and edits the options of a capture source, its frame rate and two application flags.
 * Tables tie control ids to option proxies or to getters and setters, so one handler can serve
 * several controls. Handlers write through WriteChange, which shows a failure and then resets the
 * controls from the models. FillLists has to run before UpdateControls, which can only select
 * among items already in the combos; both run at the start and again after a window options
 * broadcast.
 */
#include "CKeldraSourceOptionsDlg.h"

#include "CColorDialog.h"
#include "CKeldraCursorOptionProxy.h"
#include "CKeldraCustomCursorsOptionsProxy.h"
#include "CKeldraFilterOnAreaChangedOptionsProxy.h"
#include "CKeldraFilterOnCloseOptionsProxy.h"
#include "CKeldraFilterOnMinimizeOptionsProxy.h"
#include "CKeldraFilterWindowCaptureOptionsProxy.h"
#include "CKeldraSourceScreenCaptureModel.h"
#include "CVxException.h"
#include "KeldraDialogHelp.h"
#include "CWaitCursor.h"
#include "KeldraDialogsResources.h"
#include "KeldraMessageIds.h"
#include "KeldraOptionCombo.h"
#include "KeldraOptionErrors.h"

namespace {

// The frame rate as typed: two decimals, at most five characters.
const int kRateDecimals = 2;
// Five characters hold a rate such as 29.97 in full: four digits and the point.
const int kRateTextLimit = 5;

// The thirteen system cursors the filter can draw, in the order of its custom cursor choices.
const LPCSTR kSystemCursors[] = {IDC_ARROW,    IDC_IBEAM,       IDC_WAIT,   IDC_CROSS,  IDC_UPARROW,
                                 IDC_SIZENWSE, IDC_SIZENESW,    IDC_SIZEWE, IDC_SIZENS, IDC_SIZEALL,
                                 IDC_NO,       IDC_APPSTARTING, IDC_HELP};

// The getter is a template argument, so each instantiation is a plain function with the same
// signature and its address fits the pointer in kLists. The concrete proxy comes back as the
// common interface that the combo helpers work on.
template <class Proxy, RefPtr<Proxy> (CKeldraSourceModel::*Get)() const>
RefPtr<IVxOptionsProxy<long>> TakeProxy(const CKeldraSourceModel& model)
{
    const RefPtr<Proxy> proxy = (model.*Get)();
    return RefPtr<IVxOptionsProxy<long>>(proxy.Get());
}

// The application's flags about selecting a source, each behind its check box.
struct SettingsFlag
{
    int id;
    BOOL (CKeldraAppSettingsModel::*get)() const;
    void (CKeldraAppSettingsModel::*set)(BOOL value);
};

// A new row is shown by UpdateControls without further code, but its clicks arrive only if the
// message map's range covers its id too.
const SettingsFlag kSettingsFlags[] = {
    {IDC_KELDRA_SOURCE_MINIMIZE_APP, &CKeldraAppSettingsModel::GetMinimizeOnSelectingSource,
     &CKeldraAppSettingsModel::SetMinimizeOnSelectingSource},
    {IDC_KELDRA_SOURCE_ACTIVATE_APP, &CKeldraAppSettingsModel::GetActivateAfterSelectingSource,
     &CKeldraAppSettingsModel::SetActivateAfterSelectingSource},
};

// Returns null for an id without a row. The pointer leads into a static table, so a change may
// keep it for as long as it needs.
const SettingsFlag* FindSettingsFlag(UINT id)
{
    for (const SettingsFlag& flag : kSettingsFlags)
    {
        if (static_cast<UINT>(flag.id) == id)
            return &flag;
    }
    return nullptr;
}

} // namespace

// The cursor picture list is missing here on purpose: its items are images without text, so it has
// its own filling and its own branch in OnListChanged.
const CKeldraSourceOptionsDlg::OptionList CKeldraSourceOptionsDlg::kLists[5] = {
    {IDC_KELDRA_SOURCE_WINDOW_AREA,
     &TakeProxy<CKeldraFilterWindowCaptureOptionsProxy, &CKeldraSourceModel::GetFilterWindowCaptureOptionsProxy>},
    {IDC_KELDRA_SOURCE_CLOSED,
     &TakeProxy<CKeldraFilterOnCloseOptionsProxy, &CKeldraSourceModel::GetFilterOnCloseOptionsProxy>},
    {IDC_KELDRA_SOURCE_MINIMIZED,
     &TakeProxy<CKeldraFilterOnMinimizeOptionsProxy, &CKeldraSourceModel::GetFilterOnMinimizeOptionsProxy>},
    {IDC_KELDRA_SOURCE_UNCOVERED,
     &TakeProxy<CKeldraFilterOnAreaChangedOptionsProxy, &CKeldraSourceModel::GetFilterOnAreaChangedOptionsProxy>},
    {IDC_KELDRA_SOURCE_CURSOR, &TakeProxy<CKeldraCursorOptionProxy, &CKeldraSourceModel::GetCursorOptionProxy>},
};

// The first range serves the minimised and uncovered lists only while their ids lie between those
// of the window area and closed lists. The ranges of a single id are there because a range entry
// hands the control's id to the handler, which OnListChanged needs.
BEGIN_MESSAGE_MAP(CKeldraSourceOptionsDlg, CDialog)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_KELDRA_SOURCE_WINDOW_AREA, IDC_KELDRA_SOURCE_CLOSED, OnListChanged)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_KELDRA_SOURCE_CURSOR, IDC_KELDRA_SOURCE_CURSOR, OnListChanged)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_KELDRA_SOURCE_CURSOR_PICTURE, IDC_KELDRA_SOURCE_CURSOR_PICTURE, OnListChanged)
    ON_EN_KILLFOCUS(IDC_KELDRA_SOURCE_FRAME_RATE, OnFrameRateKillFocus)
    ON_NOTIFY(UDN_DELTAPOS, IDC_KELDRA_SOURCE_FRAME_RATE_SPIN, OnFrameRateSpin)
    ON_COMMAND_RANGE(ID_KELDRA_SOURCE_PRESET_PAL, ID_KELDRA_SOURCE_PRESET_NTSC, OnPreset)
    ON_BN_CLICKED(IDC_KELDRA_SOURCE_FILL_COLOR, OnFillColor)
    ON_BN_CLICKED(IDC_KELDRA_SOURCE_TRACK, OnTrackWindow)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_KELDRA_SOURCE_MINIMIZE_APP, IDC_KELDRA_SOURCE_ACTIVATE_APP, OnSettingsFlag)
    ON_BN_CLICKED(IDC_KELDRA_HELP, OnHelp)
END_MESSAGE_MAP()

CKeldraSourceOptionsDlg::CKeldraSourceOptionsDlg(CWnd* pParent) : CDialog(IDD_KELDRA_SOURCE_OPTIONS, pParent)
{
}

// The dialog owns the image list and the combo merely uses it. The handle is null if the dialog
// was never initialised or the list couldn't be created.
CKeldraSourceOptionsDlg::~CKeldraSourceOptionsDlg()
{
    if (m_cursorImages)
        ImageList_Destroy(m_cursorImages);
}

const VXOBSERVERMAPENTRY* CKeldraSourceOptionsDlg::GetObserverMap() const
{
    static const VXOBSERVERMAPENTRY map[] = {
        VX_OBSERVER_ENTRY(FilterWindowOptionsChangedMessageId, CKeldraSourceOptionsDlg, OnWindowOptionsChanged),
        VX_OBSERVER_MAP_END};
    return map;
}

// Both rates are cut, not rounded, to whole hundredths. 25.0 and 25.004 both give 2500 and count
// as equal, while 25.5 gives 2550 and counts as a change.
bool CKeldraSourceOptionsDlg::DiffersInHundredths(double current, double typed)
{
    return static_cast<long>(current * 100) != static_cast<long>(typed * 100);
}

BOOL CKeldraSourceOptionsDlg::OnInitDialog()
{
    CWaitCursor wait;
    CDialog::OnInitDialog();
    if (!HasModel())
        throw CVxException("");
    m_presets.SubclassDlgItem(IDC_KELDRA_SOURCE_PRESETS, this);
    m_presets.AttachMenu(IDR_KELDRA_SOURCE_PRESETS, 0);
    m_fillSample.SubclassDlgItem(IDC_KELDRA_SOURCE_FILL_SAMPLE, this);
    m_frameRate.SubclassDlgItem(IDC_KELDRA_SOURCE_FRAME_RATE, this);
    m_frameRate.SetNumeric(TRUE);
    m_frameRate.AllowDecimals(TRUE);
    m_frameRate.SetDecimalPlaces(kRateDecimals);
    m_frameRate.AllowNegative(FALSE);
    m_frameRate.LimitText(kRateTextLimit);
    // The edit must be subclassed by now, because its window handle is passed to the spin as its
    // buddy.
    const HWND spin = GetDlgItem(IDC_KELDRA_SOURCE_FRAME_RATE_SPIN)->GetSafeHwnd();
    ::SendMessageA(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(m_frameRate.m_hWnd), 0);
    ::SendMessageA(spin, UDM_SETRANGE32, kMinSpinRate, kMaxSpinRate);
    if (!CreateCursorImages())
    {
        // EndDialog only marks the dialog for closing, so the function returns at once instead of
        // filling controls that won't be used.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    FillLists();
    UpdateControls();
    return TRUE;
}

BOOL CKeldraSourceOptionsDlg::CreateCursorImages()
{
    const int count = static_cast<int>(sizeof kSystemCursors / sizeof kSystemCursors[0]);
    // Each image has the system's cursor size, and the list starts with room for the whole table.
    m_cursorImages =
        ImageList_Create(::GetSystemMetrics(SM_CXCURSOR), ::GetSystemMetrics(SM_CYCURSOR), ILC_COLOR4, count, 0);
    if (!m_cursorImages)
        return FALSE;
    // The list has no mask, so the transparent parts of a cursor take on this background as it is
    // added; that is why the colour is set first.
    ImageList_SetBkColor(m_cursorImages, RGB(255, 255, 255));
    for (LPCSTR id : kSystemCursors)
    {
        // System cursors are shared: they are never destroyed.
        if (const HCURSOR cursor = ::LoadCursorA(nullptr, id))
            ImageList_AddIcon(m_cursorImages, cursor);
    }
    GetDlgItem(IDC_KELDRA_SOURCE_CURSOR_PICTURE)
        ->SendMessage(CBEM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_cursorImages));
    return TRUE;
}

// Throws instead of returning null: inside WriteChange that becomes an error box, and inside a
// broadcast it quietly ends the refresh.
RefPtr<CKeldraSourceScreenCaptureModel> CKeldraSourceOptionsDlg::ScreenCapture() const
{
    RefPtr<CKeldraSourceScreenCaptureModel> screen = GetModel()->GetScreenCaptureModel();
    if (!screen)
        throw CVxException("");
    return screen;
}

RefPtr<IVxOptionsProxy<long>> CKeldraSourceOptionsDlg::CursorPictures() const
{
    return TakeProxy<CKeldraCustomCursorsOptionsProxy, &CKeldraSourceModel::GetCustomCursorsOptionsProxy>(*GetModel());
}

void CKeldraSourceOptionsDlg::FillLists()
{
    // The temporary proxy reference lives until the end of the full statement, so it covers the
    // whole fill call.
    for (const OptionList& list : kLists)
        FillOptionCombo(GetDlgItem(list.id)->GetSafeHwnd(), *list.proxy(*GetModel()));
    FillCursorPictures();
}

void CKeldraSourceOptionsDlg::FillCursorPictures()
{
    const HWND box = GetDlgItem(IDC_KELDRA_SOURCE_CURSOR_PICTURE)->GetSafeHwnd();
    IVxEnumeration<long>& entries = CursorPictures()->GetEnumeration();
    ::SendMessageA(box, CB_RESETCONTENT, 0, 0);
    ::SendMessageA(box, CB_SHOWDROPDOWN, FALSE, 0);
    for (int i = 0; i < entries.GetCount(); ++i)
    {
        // The mask leaves out the text, so an item is only a picture. Its enumeration index serves
        // as position, image number and item data; the item data is what the shared combo helpers
        // compare and write. Entry 3 therefore shows image 3, which is the cross when all cursors
        // before it were added.
        COMBOBOXEXITEMA item = {};
        item.mask = CBEIF_IMAGE | CBEIF_SELECTEDIMAGE | CBEIF_LPARAM;
        item.iItem = i;
        item.iImage = i;
        item.iSelectedImage = i;
        item.lParam = i;
        ::SendMessageA(box, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    ::EnableWindow(box, ::SendMessageA(box, CB_GETCOUNT, 0, 0) > 0);
}

void CKeldraSourceOptionsDlg::UpdateControls()
{
    // Selecting by message sends no CBN_SELCHANGE, so showing the model's choice doesn't run
    // OnListChanged. An empty combo is disabled and is passed over.
    for (const OptionList& list : kLists)
        SelectOptionComboItem(GetDlgItem(list.id)->GetSafeHwnd(), *list.proxy(*GetModel()));
    SelectOptionComboItem(GetDlgItem(IDC_KELDRA_SOURCE_CURSOR_PICTURE)->GetSafeHwnd(), *CursorPictures());
    RefPtr<CKeldraSourceScreenCaptureModel> screen = ScreenCapture();
    m_fillSample.SetColor(screen->GetFillColor());
    const float rate = screen->GetCaptureFrameRate();
    m_frameRate.SetDoubleValue(rate);
    // The spin holds whole numbers, so the fraction is dropped: a rate of 29.97 puts it at 29,
    // while the edit keeps the decimals.
    GetDlgItem(IDC_KELDRA_SOURCE_FRAME_RATE_SPIN)->SendMessage(UDM_SETPOS32, 0, static_cast<LPARAM>(rate));
    // CheckDlgButton sends no click, so setting the marks here writes nothing back.
    CheckDlgButton(IDC_KELDRA_SOURCE_TRACK, screen->GetTrackWindow() ? 1 : 0);
    RefPtr<CKeldraAppSettingsModel> settings;
    GetModel()->GetServices().GetSettingsModel(settings);
    for (const SettingsFlag& flag : kSettingsFlags)
        CheckDlgButton(flag.id, ((*settings).*(flag.get))() ? 1 : 0);
}

void CKeldraSourceOptionsDlg::OnWindowOptionsChanged(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    // A broadcast may come while the dialog has no window, and GetDlgItem would then have no
    // controls to find.
    if (!::IsWindow(m_hWnd))
        return;
    try
    {
        // Refilling empties each combo and drops its selection, so UpdateControls has to follow.
        FillLists();
        UpdateControls();
    }
    catch (const CVxException&)
    {
        // A broadcast is no place to report; the next change made here shows the failure.
    }
}

// Callers fetch their model inside the change, so a missing one is reported like a refusal. The
// refresh has a try of its own because the same cause can make it throw again, which must not
// escape from the handler.
template <class Change>
void CKeldraSourceOptionsDlg::WriteChange(Change change, bool withPrefix)
{
    try
    {
        change();
    }
    catch (const CVxException& error)
    {
        ShowOptionError(error, withPrefix);
        try
        {
            UpdateControls();
        }
        catch (const CVxException&)
        {
            // The box has said what there is to say.
        }
    }
}

void CKeldraSourceOptionsDlg::OnListChanged(UINT id)
{
    WriteChange(
        [this, id] {
            const HWND combo = GetDlgItem(static_cast<int>(id))->GetSafeHwnd();
            // This list has no row in kLists, so it is handled before the search. An id found in
            // neither place writes nothing.
            if (id == IDC_KELDRA_SOURCE_CURSOR_PICTURE)
            {
                WriteOptionComboChoice(combo, *CursorPictures());
                return;
            }
            for (const OptionList& list : kLists)
            {
                if (static_cast<UINT>(list.id) == id)
                    WriteOptionComboChoice(combo, *list.proxy(*GetModel()));
            }
        },
        true);
}

// With 25 in the model, a field still showing 25.00 writes nothing, while 25.50 is written. The
// comparison uses doubles, and the rate is narrowed to the model's float only for the write.
void CKeldraSourceOptionsDlg::WriteFrameRate(double rate)
{
    RefPtr<CKeldraSourceScreenCaptureModel> screen = ScreenCapture();
    if (DiffersInHundredths(screen->GetCaptureFrameRate(), rate))
        screen->SetCaptureFrameRate(static_cast<float>(rate));
}

// The rate is taken when the edit loses the focus and not at each key, so a half-typed number
// isn't written while the user is still in the field.
void CKeldraSourceOptionsDlg::OnFrameRateKillFocus()
{
    const double typed = m_frameRate.GetDoubleValue();
    WriteChange([this, typed] { WriteFrameRate(typed); }, true);
}

void CKeldraSourceOptionsDlg::OnFrameRateSpin(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    // The zero result lets the spin move its own position as well. Only the sign of the delta is
    // used, so a larger delta still changes the rate by one frame.
    const int delta = reinterpret_cast<NMUPDOWN*>(pNMHDR)->iDelta;
    WriteChange(
        [this, delta] {
            // The step starts from the model's rate, not from the spin's whole-number position, so
            // the fraction survives: about 29.97 becomes about 28.97 on a step down.
            const double current = ScreenCapture()->GetCaptureFrameRate();
            WriteFrameRate(delta > 0 ? current + 1 : delta < 0 ? current - 1 : current);
        },
        true);
}

void CKeldraSourceOptionsDlg::OnPreset(UINT id)
{
    // Any id but PAL means NTSC, which works because the message map passes on only the ids from
    // PAL to NTSC. The preset is written without the hundredths test.
    const float rate = id == ID_KELDRA_SOURCE_PRESET_PAL ? kPalRate : kNtscRate;
    WriteChange([this, rate] { ScreenCapture()->SetCaptureFrameRate(rate); }, false);
}

void CKeldraSourceOptionsDlg::OnFillColor()
{
    WriteChange(
        [this] {
            RefPtr<CKeldraSourceScreenCaptureModel> screen = ScreenCapture();
            // CC_RGBINIT makes the colour dialog open on the model's present colour. Leaving it by
            // Cancel writes nothing.
            CColorDialog dialog(screen->GetFillColor(), CC_RGBINIT, this);
            if (dialog.DoModal() == IDOK)
                screen->SetFillColor(dialog.GetColor());
        },
        false);
}

void CKeldraSourceOptionsDlg::OnTrackWindow()
{
    // Read before the write, since a refresh set off by the write sets the box from the model
    // again.
    const BOOL checked = IsDlgButtonChecked(IDC_KELDRA_SOURCE_TRACK) == BST_CHECKED;
    WriteChange([this, checked] { ScreenCapture()->SetTrackWindow(checked); }, false);
}

void CKeldraSourceOptionsDlg::OnSettingsFlag(UINT id)
{
    // The row found here supplies both the check box to read and the setter to call, so the two
    // can't get out of step.
    const SettingsFlag* flag = FindSettingsFlag(id);
    if (!flag)
        return;
    const BOOL checked = IsDlgButtonChecked(flag->id) == BST_CHECKED;
    WriteChange(
        [this, flag, checked] {
            // These flags belong to the application's settings, which are reached through the
            // source model's services and not through the screen capture settings.
            RefPtr<CKeldraAppSettingsModel> settings;
            GetModel()->GetServices().GetSettingsModel(settings);
            ((*settings).*(flag->set))(checked);
        },
        false);
}

void CKeldraSourceOptionsDlg::OnHelp()
{
    ShowDialogHelp(IDD_KELDRA_SOURCE_OPTIONS);
}
