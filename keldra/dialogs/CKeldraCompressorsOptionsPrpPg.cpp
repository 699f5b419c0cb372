/*
 * Edits the compressor choices and output flags of a recording directly in the models, with no
 * separate apply step. FillCombos lists the options and UpdateControls then selects the current
 * ones, so they run in that order, both at the start and when the source's devices or the target
 * format change. A new compressor passes ConfirmChoice before it is written through its options
 * proxy. When a choice is refused there or an operation throws, UpdateControls brings the controls
 * back to what the models hold.
 */
#include "CKeldraCompressorsOptionsPrpPg.h"

#include "CKeldraAudioCompressorsOptionsProxy.h"
#include "CKeldraSourcePreviewModel.h"
#include "CKeldraSourceStreamModel.h"
#include "CKeldraVideoCompressorsOptionsProxy.h"
#include "CVxStringDepository.h"
#include "CWaitCursor.h"
#include "CWinApp.h"
#include "KeldraDialogsResources.h"
#include "KeldraMessageIds.h"
#include "KeldraOptionCombo.h"

namespace {

enum OutputText
{
    OutputCannotSetText = 0,
    OutputCannotShowPropertiesText = 1,
    OutputUnreliableCompressorText = 2,
    OutputUnknownErrorText = 3,
    OutputVideoSizeCodecText = 4
};

// The long codec text is split right after \x85 on purpose. A hexadecimal escape takes in every
// hex digit that follows, so joined to "etc" it would also swallow the "e" and no longer be the
// ellipsis.
const CVxStringDepository& OutputTexts()
{
    static const CVxStringDepository texts = {
        {OutputCannotSetText, "Can't set option.\n"},
        {OutputCannotShowPropertiesText, "Can't show compressor's properties dialog.\n"},
        {OutputUnreliableCompressorText,
         "In our tests, the compressor you have selected has caused unexpected behavior on some computers.\n"
         "Capturing and Previewing might fail if you select this compressor.\n\nAre you sure you want to use it?"},
        {OutputUnknownErrorText, "Unknown error occured."},
        // The ellipsis is the one character of the Windows-1252 code page.
        {OutputVideoSizeCodecText,
         "We are unable to use the selected video codec.\nSome video codecs require the video width and height to "
         "be a multiple of 2, some multiple of 4, and some multiple of 8. Also some codecs require some fixed sizes "
         "(320X240, 640x480\x85"
         "etc). Using such a codec to capture a portion of the screen that does not match their requirements causes "
         "the capturing operation to fail.\nTry using another codec that supports all the video sizes (e.g.: Kova "
         "Screen Capture Encoder).\n\nAre you sure you want to use it anyways?"},
    };
    return texts;
}

bool AnsweredYesTo(int text)
{
    // Only an explicit Yes counts. If the box cannot be shown, AfxMessageBox returns 0 and the
    // answer is taken as No.
    return AfxMessageBox(OutputTexts().GetString(text), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

BOOL IsOutputBoxChecked(int state)
{
    // Compares instead of passing the state through, so the indeterminate state (2) gives FALSE
    // and not a non-zero "true".
    return state == BST_CHECKED;
}

} // namespace

BEGIN_MESSAGE_MAP(CKeldraCompressorsOptionsPrpPg, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_KELDRA_OUTPUT_VIDEO, OnVideoChanged)
    ON_CBN_SELCHANGE(IDC_KELDRA_OUTPUT_AUDIO, OnAudioChanged)
    ON_BN_CLICKED(IDC_KELDRA_OUTPUT_VIDEO_PROPERTIES, OnVideoProperties)
    ON_BN_CLICKED(IDC_KELDRA_OUTPUT_AUDIO_PROPERTIES, OnAudioProperties)
    ON_BN_CLICKED(IDC_KELDRA_OUTPUT_WARN, OnWarn)
    ON_BN_CLICKED(IDC_KELDRA_OUTPUT_FORMAT_PROPERTIES, OnFormatProperties)
    ON_BN_CLICKED(IDC_KELDRA_OUTPUT_ROUND, OnRound)
END_MESSAGE_MAP()

CKeldraCompressorsOptionsPrpPg::CKeldraCompressorsOptionsPrpPg() : CPropertyPage(IDD_KELDRA_OUTPUT_OPTIONS)
{
}

const VXOBSERVERMAPENTRY* CKeldraCompressorsOptionsPrpPg::GetObserverMap() const
{
    // Both messages lead to the same handler, since either can change the available compressors
    // and the enabled controls. The map is static because the caller gets a pointer to it, and the
    // end entry closes the list.
    static const VXOBSERVERMAPENTRY map[] = {
        VX_OBSERVER_ENTRY(SourceDevicesChangedMessageId, CKeldraCompressorsOptionsPrpPg, OnSourceChanged),
        VX_OBSERVER_ENTRY(TargetFormatChangedMessageId, CKeldraCompressorsOptionsPrpPg, OnSourceChanged),
        VX_OBSERVER_MAP_END};
    return map;
}

BOOL CKeldraCompressorsOptionsPrpPg::OnInitDialog()
{
    CWaitCursor wait;
    CPropertyPage::OnInitDialog();
    FillCombos();
    UpdateControls();
    return TRUE;
}

void CKeldraCompressorsOptionsPrpPg::OnSourceChanged(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    // The model can broadcast while the page has no window, for instance before its tab is first
    // opened. There are no controls to fill then, and OnInitDialog reads the current state when
    // the window is created.
    if (!::IsWindow(m_hWnd))
        return;
    FillCombos();
    UpdateControls();
}

void CKeldraCompressorsOptionsPrpPg::FillCombos()
{
    FillOptionCombo(GetDlgItem(IDC_KELDRA_OUTPUT_VIDEO)->GetSafeHwnd(), *GetModel()->GetVideoCompressorsOptionsProxy());
    FillOptionCombo(GetDlgItem(IDC_KELDRA_OUTPUT_AUDIO)->GetSafeHwnd(), *GetModel()->GetAudioCompressorsOptionsProxy());
}

BOOL CKeldraCompressorsOptionsPrpPg::WarnFlag() const
{
    // Read from the settings at each call and not cached, so a click on the warning box counts
    // from the very next compressor choice.
    RefPtr<CKeldraAppSettingsModel> settings;
    GetModel()->GetServices().GetSettingsModel(settings);
    return settings->GetWarnUnstableCompressors();
}

// Copies the models' state to the controls and writes nothing back, which is why the failure and
// refusal paths can use it as an undo. CheckDlgButton sends no BN_CLICKED, so setting the boxes
// here does not run their handlers.
void CKeldraCompressorsOptionsPrpPg::UpdateControls()
{
    SelectOptionComboItem(GetDlgItem(IDC_KELDRA_OUTPUT_VIDEO)->GetSafeHwnd(),
                          *GetModel()->GetVideoCompressorsOptionsProxy());
    SelectOptionComboItem(GetDlgItem(IDC_KELDRA_OUTPUT_AUDIO)->GetSafeHwnd(),
                          *GetModel()->GetAudioCompressorsOptionsProxy());
    RefPtr<CKeldraSourceStreamModel> stream = GetModel()->GetStreamModel();
    const BOOL audio = stream->IsAudioCompressorSelectable();
    const BOOL video = stream->IsVideoCompressorSelectable();
    GetDlgItem(IDC_KELDRA_OUTPUT_AUDIO)->EnableWindow(audio);
    // A properties button needs both a selectable compressor and one that has a properties dialog.
    // While the combo is disabled, its button is disabled too.
    GetDlgItem(IDC_KELDRA_OUTPUT_AUDIO_PROPERTIES)->EnableWindow(audio && stream->HasAudioCompressorProperties());
    GetDlgItem(IDC_KELDRA_OUTPUT_VIDEO)->EnableWindow(video);
    GetDlgItem(IDC_KELDRA_OUTPUT_VIDEO_PROPERTIES)->EnableWindow(video && stream->HasVideoCompressorProperties());
    CheckDlgButton(IDC_KELDRA_OUTPUT_WARN, WarnFlag() ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(IDC_KELDRA_OUTPUT_FORMAT_PROPERTIES)->EnableWindow(stream->HasFormatProperties());
    // The box shows the stored flag even when the current format has no properties and the box is
    // disabled.
    CheckDlgButton(IDC_KELDRA_OUTPUT_FORMAT_PROPERTIES,
                   stream->GetShowFormatProperties() ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_KELDRA_OUTPUT_ROUND, stream->GetRoundVideoSize() ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CKeldraCompressorsOptionsPrpPg::IsChoiceAllowed(int comboId, CKeldraCompressorsOptionsProxy& proxy)
{
    const LRESULT item = GetDlgItem(comboId)->SendMessage(CB_GETCURSEL);
    // CB_GETCURSEL gives -1 when nothing is selected, and an empty selection needs no warning.
    if (item < 0)
        return TRUE;
    // The position in the list is not used as the option's index; the index is kept as item data.
    // If option 3 stands first in the list, the position is 0 and the item data gives 3, which is
    // what the proxy expects.
    const int index = static_cast<int>(GetDlgItem(comboId)->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(item)));
    // Picking the compressor already in use passes without a question, even if it is on the
    // unreliable list.
    return index == proxy.GetSelected() || proxy.IsAllowedAt(index);
}

BOOL CKeldraCompressorsOptionsPrpPg::ConfirmChoice(int comboId, CKeldraCompressorsOptionsProxy& proxy)
{
    // The order matters: the question appears only when the flag is set and the choice is not
    // allowed.
    if (WarnFlag() && !IsChoiceAllowed(comboId, proxy) && !AnsweredYesTo(OutputUnreliableCompressorText))
    {
        // Nothing has been written to the proxy yet, so reselecting the model's current option is
        // enough to undo the user's pick.
        UpdateControls();
        return FALSE;
    }
    return TRUE;
}

void CKeldraCompressorsOptionsPrpPg::ShowFailure(int prefixText, const CVxException& error)
{
    const char* text = error.GetText();
    // A null or empty exception text is replaced by the page's own. With the set-option prefix the
    // user then reads "Can't set option." followed by "Unknown error occured."
    const CString reason = (text && *text) ? CString(text) : OutputTexts().GetString(OutputUnknownErrorText);
    AfxMessageBox(OutputTexts().GetString(prefixText) + reason, MB_OK | MB_ICONERROR);
    // The failed operation may have left the controls showing a choice the model did not take.
    UpdateControls();
}

void CKeldraCompressorsOptionsPrpPg::OnVideoChanged()
{
    try
    {
        RefPtr<CKeldraVideoCompressorsOptionsProxy> proxy = GetModel()->GetVideoCompressorsOptionsProxy();
        if (!ConfirmChoice(IDC_KELDRA_OUTPUT_VIDEO, *proxy))
            return;
        // Taken before the write below, because afterwards the proxy would report the new
        // compressor. It is the only record of what to go back to.
        const int previous = proxy->GetSelected();
        WriteOptionComboChoice(GetDlgItem(IDC_KELDRA_OUTPUT_VIDEO)->GetSafeHwnd(), *proxy);
        // A codec that cannot take the source's size leaves the preview switched on but stopped.
        RefPtr<CKeldraSourcePreviewModel> preview = GetModel()->GetPreviewModel();
        // The size problem shows only after the codec has been applied, so this question comes
        // after the write and a No has to select the earlier option again. The checks run from
        // left to right: the user is asked only if the preview is on but stopped and warnings are
        // wanted. A previous index below 0 means there is no earlier option to return to.
        if (preview->IsPreviewOn() && !preview->IsPreviewRunning() && WarnFlag() &&
            !AnsweredYesTo(OutputVideoSizeCodecText) && previous >= 0)
        {
            CWaitCursor wait;
            proxy->Select(previous);
        }
    }
    catch (const CVxException& error)
    {
        ShowFailure(OutputCannotSetText, error);
    }
}

void CKeldraCompressorsOptionsPrpPg::OnAudioChanged()
{
    try
    {
        RefPtr<CKeldraAudioCompressorsOptionsProxy> proxy = GetModel()->GetAudioCompressorsOptionsProxy();
        // Audio needs only the question before the write, as a video size cannot conflict with it.
        if (!ConfirmChoice(IDC_KELDRA_OUTPUT_AUDIO, *proxy))
            return;
        WriteOptionComboChoice(GetDlgItem(IDC_KELDRA_OUTPUT_AUDIO)->GetSafeHwnd(), *proxy);
    }
    catch (const CVxException& error)
    {
        ShowFailure(OutputCannotSetText, error);
    }
}

// Takes the stream model's method as a member pointer, so the video and audio buttons share one
// error path. The page's window is passed as the parent of the properties dialog.
void CKeldraCompressorsOptionsPrpPg::ShowProperties(void (CKeldraSourceStreamModel::*show)(HWND parent))
{
    try
    {
        ((*GetModel()->GetStreamModel()).*show)(m_hWnd);
    }
    catch (const CVxException& error)
    {
        ShowFailure(OutputCannotShowPropertiesText, error);
    }
}

void CKeldraCompressorsOptionsPrpPg::OnVideoProperties()
{
    ShowProperties(&CKeldraSourceStreamModel::ShowVideoCompressorProperties);
}

void CKeldraCompressorsOptionsPrpPg::OnAudioProperties()
{
    ShowProperties(&CKeldraSourceStreamModel::ShowAudioCompressorProperties);
}

void CKeldraCompressorsOptionsPrpPg::OnWarn()
{
    RefPtr<CKeldraAppSettingsModel> settings;
    GetModel()->GetServices().GetSettingsModel(settings);
    // This flag belongs to the application settings, whereas the two below belong to the stream
    // model.
    settings->SetWarnUnstableCompressors(IsOutputBoxChecked(IsDlgButtonChecked(IDC_KELDRA_OUTPUT_WARN)));
}

void CKeldraCompressorsOptionsPrpPg::OnFormatProperties()
{
    GetModel()->GetStreamModel()->SetShowFormatProperties(
        IsOutputBoxChecked(IsDlgButtonChecked(IDC_KELDRA_OUTPUT_FORMAT_PROPERTIES)));
}

void CKeldraCompressorsOptionsPrpPg::OnRound()
{
    GetModel()->GetStreamModel()->SetRoundVideoSize(IsOutputBoxChecked(IsDlgButtonChecked(IDC_KELDRA_OUTPUT_ROUND)));
}
