/*
 * Keeps two lists, the audio devices and the current device's advanced options, in step with the
 * source model through the model's option proxies. Each refresh fills the lists first and then
 * selects what the model holds. A refresh runs when the page opens, when the model broadcasts a
 * device change and after a refused device choice. A device the user picks is written to the model
 * at once, while picking an advanced option writes nothing and only decides which property page
 * the button opens.
 */
#include "CKeldraAudioDeviceOptionsPrpPg.h"

#include "CKeldraAudioAdvancedOptionsProxy.h"
#include "CKeldraAudioDeviceOptionsProxy.h"
#include "CVxStringDepository.h"
#include "CWaitCursor.h"
#include "CWinApp.h"
#include "KeldraDialogsResources.h"
#include "KeldraMessageIds.h"
#include "KeldraOptionCombo.h"

namespace {

enum AudioText
{
    AudioDeviceBusyText = 0,
    AudioUnknownErrorText = 1
};

const CVxStringDepository& AudioTexts()
{
    static const CVxStringDepository texts = {
        {AudioDeviceBusyText,
         "Can't select device, device is busy. It might be in use by another source or application."},
        {AudioUnknownErrorText, "Unknown error occured."},
    };
    return texts;
}

} // namespace

BEGIN_MESSAGE_MAP(CKeldraAudioDeviceOptionsPrpPg, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_KELDRA_AUDIO_DEVICE, OnDeviceChanged)
    ON_BN_CLICKED(IDC_KELDRA_AUDIO_PROPERTIES, OnProperties)
END_MESSAGE_MAP()

CKeldraAudioDeviceOptionsPrpPg::CKeldraAudioDeviceOptionsPrpPg() : CPropertyPage(IDD_KELDRA_AUDIO_OPTIONS)
{
}

// Routes the model's device change message to OnDevicesChanged; the end entry closes the table and
// must stay last.
const VXOBSERVERMAPENTRY* CKeldraAudioDeviceOptionsPrpPg::GetObserverMap() const
{
    static const VXOBSERVERMAPENTRY map[] = {
        VX_OBSERVER_ENTRY(SourceDevicesChangedMessageId, CKeldraAudioDeviceOptionsPrpPg, OnDevicesChanged),
        VX_OBSERVER_MAP_END};
    return map;
}

BOOL CKeldraAudioDeviceOptionsPrpPg::OnInitDialog()
{
    CWaitCursor wait;
    CPropertyPage::OnInitDialog();
    // Checked before the lists are filled, because every proxy used below comes from the model.
    if (!HasModel())
        throw CVxException("");
    FillCombos();
    UpdateControls();
    return TRUE;
}

void CKeldraAudioDeviceOptionsPrpPg::OnDevicesChanged(stingray::foundation::ISubject*, stingray::foundation::IMessage*)
{
    // A property page gets its window only when it is first shown, so a broadcast can arrive while
    // there are no controls to fill.
    if (!::IsWindow(m_hWnd))
        return;
    FillCombos();
    UpdateControls();
}

void CKeldraAudioDeviceOptionsPrpPg::FillCombos()
{
    FillOptionCombo(GetDlgItem(IDC_KELDRA_AUDIO_DEVICE)->GetSafeHwnd(), *GetModel()->GetAudioDeviceOptionsProxy());
    FillOptionCombo(GetDlgItem(IDC_KELDRA_AUDIO_OPTIONS)->GetSafeHwnd(), *GetModel()->GetAudioAdvancedOptionsProxy());
}

void CKeldraAudioDeviceOptionsPrpPg::UpdateControls()
{
    // No match means that the model's device is not in the list. SelectFirstDevice then calls
    // Select(0), whose broadcast runs OnDevicesChanged and this method once more inside the call;
    // the flag stops that inner run from selecting again. The outer run then goes on to the
    // advanced options, which it reads from the model as it now stands.
    if (!SelectOptionComboItem(GetDlgItem(IDC_KELDRA_AUDIO_DEVICE)->GetSafeHwnd(),
                               *GetModel()->GetAudioDeviceOptionsProxy()))
        SelectFirstDevice();
    const HWND options = GetDlgItem(IDC_KELDRA_AUDIO_OPTIONS)->GetSafeHwnd();
    SelectOptionComboItem(options, *GetModel()->GetAudioAdvancedOptionsProxy());
    // The button needs an option whose page it can open. An empty list counts 0 and a failed query
    // answers -1, and both disable it.
    GetDlgItem(IDC_KELDRA_AUDIO_PROPERTIES)->EnableWindow(::SendMessageA(options, CB_GETCOUNT, 0, 0) > 0);
}

void CKeldraAudioDeviceOptionsPrpPg::SelectFirstDevice()
{
    // The choice broadcasts the device change, which refreshes this page again within the call:
    // that refresh shows what the model then holds and asks nothing more.
    if (m_selectingFirstDevice)
        return;
    m_selectingFirstDevice = true;
    try
    {
        GetModel()->GetAudioDeviceOptionsProxy()->Select(0);
    }
    catch (const CVxException&)
    {
        // No first device, or one that refuses: the list shows the model's state as it is.
    }
    // Reached after a refusal as well as after a success, so a later refresh can try the first
    // device again.
    m_selectingFirstDevice = false;
}

void CKeldraAudioDeviceOptionsPrpPg::OnDeviceChanged()
{
    try
    {
        WriteOptionComboChoice(GetDlgItem(IDC_KELDRA_AUDIO_DEVICE)->GetSafeHwnd(),
                               *GetModel()->GetAudioDeviceOptionsProxy());
    }
    catch (const CVxException&)
    {
        AfxMessageBox(AudioTexts().GetString(AudioDeviceBusyText), MB_OK | MB_ICONERROR);
        // The list already shows the refused device, so it is rebuilt and set back to the one the
        // model holds.
        FillCombos();
        UpdateControls();
    }
}

void CKeldraAudioDeviceOptionsPrpPg::OnProperties()
{
    try
    {
        const HWND options = GetDlgItem(IDC_KELDRA_AUDIO_OPTIONS)->GetSafeHwnd();
        // CB_GETCURSEL answers -1 when nothing is selected, and then no page is opened. Otherwise
        // the item's data, not its position in the list, tells the proxy which option is meant.
        const LRESULT item = ::SendMessageA(options, CB_GETCURSEL, 0, 0);
        if (item >= 0)
            GetModel()->GetAudioAdvancedOptionsProxy()->ShowPropertyPage(
                static_cast<int>(::SendMessageA(options, CB_GETITEMDATA, static_cast<WPARAM>(item), 0)), m_hWnd);
    }
    catch (const CVxException& error)
    {
        const char* text = error.GetText();
        // An exception with a null or empty text would give a blank message box, so the general
        // text takes its place.
        AfxMessageBox((text && *text) ? CString(text) : AudioTexts().GetString(AudioUnknownErrorText),
                      MB_OK | MB_ICONERROR);
        UpdateControls();
    }
}
