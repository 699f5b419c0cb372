/*
 * Fills four combo boxes from the lists of a capture control and a convert control, and passes the
 * user's picks straight back to those lists. A table indexed by choice ties each combo box to its
 * list getter, its Properties button and its page kind, so one set of methods serves the four
 * choices. SetSettings has to come before the dialog opens, because OnInitDialog throws without
 * the settings or either control. After that, a changed selection goes through ChoiceChanged,
 * which may first ask about a codec named in the unstable tables, then selects it in the toolkit's
 * list and refreshes the button.
 */
#include "CMMAudioReplacerSettingsDlg.h"

#include "CDataExchange.h"
#include "CVxBstr.h"
#include "CVxExceptionKinds.h"
#include "CVxStringDepository.h"
#include "CWinApp.h"
#include "KeldraReplacerResources.h"
#include "VxHResult.h"
#include "VexoraValues.h"

namespace {

const char kNoneText[] = "<None>";
const char kUnknownText[] = "Unknown";
// Means no entry, both as the item data of "<None>" and as the index given to Select. Zero cannot
// serve, being the index of a list's first entry.
const long kNoIndex = -1;

const CVxStringDepository& DialogTexts()
{
    static const CVxStringDepository texts = {
        {0, "In our tests, the compressor you have selected has caused unexpected behavior on some computers.\n"
            "Capturing and Previewing might fail if you select this compressor.\n\n"
            "Are you sure you want to use it?"},
    };
    return texts;
}

// These names are compared with an entry's friendly name, so they must be spelled as the toolkit
// reports them. An id may be any number but -1, which ChoiceChanged takes as not found.
const CVxStringDepository& UnstableVideoCompressors()
{
    static const CVxStringDepository names = {
        {0, "Microsoft H.263 Video Codec"}, {1, "Microsoft H.261 Video Codec"}, {2, "WMVideo Encoder DMO"},
        {3, "WMVideo8 Encoder DMO"},        {4, "MSScreen encoder DMO"},        {5, "VDOnet VDOWave"},
        {6, "Intel 4 :2:0 Video V2.5"},     {7, "MSScreen 9 encoder DMO"},      {8, "Intel 4:2:0 Video V2.50"},
        {9, "WMVideo9 Encoder DMO"},
    };
    return names;
}

const CVxStringDepository& UnstableAudioCompressors()
{
    static const CVxStringDepository names = {
        {0, "IAC2"},
        {1, "Lernout & Hauspie SBC 8kbit/s"},
        {2, "Lernout & Hauspie SBC 12kbit/s"},
        {3, "Lernout & Hauspie SBC 16kbit/s"},
        {4, "Windows Media Audio V1"},
        {5, "WMAudio Encoder DMO"},
        {6, "ACELP.net"},
        {7, "WM Speech Encoder DMO"},
        {8, "Microsoft G.723.1"},
    };
    return names;
}

// One toolkit list, whichever of the toolkit's two list interfaces it comes in.
class ToolkitList
{
public:
    // Each constructor fills one pointer and leaves the other null, and the methods test m_devices
    // to pick the interface. The list passed must not be null, or the calls would go through a
    // null pointer.
    explicit ToolkitList(IVexoraDeviceList* devices) : m_devices(devices) {}
    explicit ToolkitList(IVexoraProcessorList* processors) : m_processors(processors) {}

    long Count() const
    {
        long count = 0;
        VxCheck(m_devices ? m_devices->get_Count(&count) : m_processors->get_Count(&count));
        return count;
    }
    RefPtr<IVexoraDeviceEntry> Item(long index) const
    {
        RefPtr<IVexoraDeviceEntry> entry;
        VxCheck(m_devices ? m_devices->get_Item(index, entry.Receive())
                          : m_processors->get_Item(index, entry.Receive()));
        return entry;
    }
    long Selected() const
    {
        long index = kNoIndex;
        VxCheck(m_devices ? m_devices->get_SelectedIndex(&index) : m_processors->get_SelectedIndex(&index));
        return index;
    }
    void Select(long index) const { VxCheck(m_devices ? m_devices->Select(index) : m_processors->Select(index)); }

private:
    RefPtr<IVexoraDeviceList> m_devices;
    RefPtr<IVexoraProcessorList> m_processors;
};

CString NameOf(IVexoraDeviceEntry* entry)
{
    CVxBstr name;
    VxCheck(entry->get_Name(name.Receive()));
    return name.ToString();
}

// The text shown to the user and looked up in the unstable tables; NameOf only decides whether an
// entry is listed.
CString FriendlyNameOf(IVexoraDeviceEntry* entry)
{
    CVxBstr name;
    VxCheck(entry->get_FriendlyName(name.Receive()));
    return name.ToString();
}

} // namespace

BEGIN_MESSAGE_MAP(CMMAudioReplacerSettingsDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_MMAUDIOREPLACER_DEVICE, OnDeviceChanged)
    ON_CBN_SELCHANGE(IDC_MMAUDIOREPLACER_RECORDING_COMPRESSOR, OnRecordingCompressorChanged)
    ON_CBN_SELCHANGE(IDC_MMAUDIOREPLACER_VIDEO_COMPRESSOR, OnVideoCompressorChanged)
    ON_CBN_SELCHANGE(IDC_MMAUDIOREPLACER_AUDIO_COMPRESSOR, OnAudioCompressorChanged)
    ON_BN_CLICKED(IDC_MMAUDIOREPLACER_DEVICE_PROPERTIES, OnDeviceProperties)
    ON_BN_CLICKED(IDC_MMAUDIOREPLACER_RECORDING_COMPRESSOR_PROPERTIES, OnRecordingCompressorProperties)
    ON_BN_CLICKED(IDC_MMAUDIOREPLACER_VIDEO_COMPRESSOR_PROPERTIES, OnVideoCompressorProperties)
    ON_BN_CLICKED(IDC_MMAUDIOREPLACER_AUDIO_COMPRESSOR_PROPERTIES, OnAudioCompressorProperties)
    ON_BN_CLICKED(IDC_MMAUDIOREPLACER_UNSTABLE_WARNING, OnWarningClicked)
END_MESSAGE_MAP()

namespace {

// A choice's combo box and Properties button, the list it shows (the capture control's or the
// convert control's) and the property page the button shows.
struct ChoiceControls
{
    int combo;
    int properties;
    // Null in the rows of the convert control. That null is what ListOf, HasPage and
    // ShowProperties test to tell which control a row belongs to.
    HRESULT (STDMETHODCALLTYPE IVexoraCapture::*captureList)(IVexoraDeviceList**);
    HRESULT (STDMETHODCALLTYPE IVexoraConvert::*convertList)(IVexoraProcessorList**);
    // Passed to the control that the row's getter belongs to, so it must be one of that control's
    // page constants.
    long pageKind;
};

// The rows follow the dialog's Choice enum, whose values index them directly. For example,
// VideoCompressorChoice is 2 and reaches the third row; its captureList is null, so its list is
// read from the convert control.
const ChoiceControls kChoiceControls[] = {
    {IDC_MMAUDIOREPLACER_DEVICE, IDC_MMAUDIOREPLACER_DEVICE_PROPERTIES, &IVexoraCapture::get_AudioDevices, nullptr,
     VexoraCaptureSoundDevicePage},
    {IDC_MMAUDIOREPLACER_RECORDING_COMPRESSOR, IDC_MMAUDIOREPLACER_RECORDING_COMPRESSOR_PROPERTIES,
     &IVexoraCapture::get_AudioCompressors, nullptr, VexoraCaptureAudioCompressorPage},
    {IDC_MMAUDIOREPLACER_VIDEO_COMPRESSOR, IDC_MMAUDIOREPLACER_VIDEO_COMPRESSOR_PROPERTIES, nullptr,
     &IVexoraConvert::get_VideoCompressors, VexoraConvertVideoCompressorPage},
    {IDC_MMAUDIOREPLACER_AUDIO_COMPRESSOR, IDC_MMAUDIOREPLACER_AUDIO_COMPRESSOR_PROPERTIES, nullptr,
     &IVexoraConvert::get_AudioCompressors, VexoraConvertAudioCompressorPage},
};

// The list of a choice, read again from its control every time.
ToolkitList ListOf(const AudioReplacerSettings& settings, int choice)
{
    const ChoiceControls& controls = kChoiceControls[choice];
    if (controls.captureList)
    {
        RefPtr<IVexoraDeviceList> devices;
        // The inner parentheses are required: a call binds tighter than ->*, so the member pointer
        // has to be joined to its object first.
        VxCheck((settings.capture.Get()->*controls.captureList)(devices.Receive()));
        return ToolkitList(devices.Get());
    }
    RefPtr<IVexoraProcessorList> processors;
    VxCheck((settings.convert.Get()->*controls.convertList)(processors.Receive()));
    return ToolkitList(processors.Get());
}

// Whether the choice's control has its property page now.
BOOL HasPage(const AudioReplacerSettings& settings, int choice)
{
    const ChoiceControls& controls = kChoiceControls[choice];
    VARIANT_BOOL has = VARIANT_FALSE;
    VxCheck(controls.captureList ? settings.capture->HasPropertyPage(controls.pageKind, &has)
                                 : settings.convert->HasPropertyPage(controls.pageKind, &has));
    // VARIANT_TRUE is -1, not 1, so the answer is compared with VARIANT_FALSE and never with TRUE.
    return has != VARIANT_FALSE;
}

// The table of unstable codecs a choice is checked against; none for the sound device.
const CVxStringDepository* UnstableTableOf(int choice)
{
    // The cases are plain numbers because Choice is private to the dialog: 1 and 3 are the
    // recording and audio compressors, 2 is the video compressor. A change in the order of the
    // enum has to be repeated here.
    switch (choice)
    {
    case 1:
    case 3:
        return &UnstableAudioCompressors();
    case 2:
        return &UnstableVideoCompressors();
    default:
        return nullptr;
    }
}

} // namespace

CMMAudioReplacerSettingsDlg::CMMAudioReplacerSettingsDlg(CWnd* parent) : CDialog(IDD_MMAUDIOREPLACER_SETTINGS, parent)
{
}

void CMMAudioReplacerSettingsDlg::SetSettings(AudioReplacerSettings* settings)
{
    m_settings = settings;
}

void CMMAudioReplacerSettingsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int choice = 0; choice < ChoiceCount; ++choice)
        DDX_Control(pDX, kChoiceControls[choice].combo, m_combos[choice]);
}

BOOL CMMAudioReplacerSettingsDlg::OnInitDialog()
{
    // The base class comes first: it runs DoDataExchange, which attaches m_combos to their
    // windows. FillChoice cannot use them before that.
    const BOOL result = CDialog::OnInitDialog();
    if (!m_settings || !m_settings->capture || !m_settings->convert)
        throw CVxNotInitializedException("");
    for (int choice = 0; choice < ChoiceCount; ++choice)
    {
        FillChoice(static_cast<Choice>(choice));
        UpdatePropertiesButton(static_cast<Choice>(choice));
    }
    CheckDlgButton(IDC_MMAUDIOREPLACER_UNSTABLE_WARNING, m_settings->showUnstableCodecWarning ? BST_CHECKED : 0);
    return result;
}

// Rebuilds one combo box from its list. With three toolkit entries of which entry 1 has no name,
// the items added carry -1, 0 and 2, so the last one still selects entry 2.
void CMMAudioReplacerSettingsDlg::FillChoice(Choice choice)
{
    const ToolkitList list = ListOf(*m_settings, choice);
    CComboBox& combo = m_combos[choice];
    combo.ResetContent();
    // The data goes to the position AddString returns, so it stays with its text wherever the
    // combo box places it.
    combo.SetItemData(combo.AddString(kNoneText), static_cast<DWORD_PTR>(kNoIndex));
    const long count = list.Count();
    for (long index = 0; index < count; ++index)
    {
        const RefPtr<IVexoraDeviceEntry> entry = list.Item(index);
        // An entry without a name is left out altogether, while one that lacks only its friendly
        // name stays selectable as "Unknown".
        if (NameOf(entry.Get()).IsEmpty())
            continue;
        const CString friendly = FriendlyNameOf(entry.Get());
        combo.SetItemData(combo.AddString(friendly.IsEmpty() ? CString(kUnknownText) : friendly),
                          static_cast<DWORD_PTR>(index));
    }
    // If the list's current selection is an entry left out above, PositionOf finds no match and
    // "<None>" is shown.
    combo.SetCurSel(PositionOf(choice, list.Selected()));
}

int CMMAudioReplacerSettingsDlg::PositionOf(Choice choice, long index) const
{
    const CComboBox& combo = m_combos[choice];
    // Position 0 is not examined, since it is also the answer when nothing matches. If positions 0
    // to 2 carry -1, 0 and 2, index 2 gives position 2, while 1 and -1 both give 0.
    for (int position = combo.GetCount() - 1; position > 0; --position)
    {
        if (static_cast<long>(combo.GetItemData(position)) == index)
            return position;
    }
    return 0;
}

void CMMAudioReplacerSettingsDlg::ChoiceChanged(Choice choice)
{
    const ToolkitList list = ListOf(*m_settings, choice);
    CComboBox& combo = m_combos[choice];
    const int position = combo.GetCurSel();
    // GetCurSel is negative when nothing is selected; this is treated like "<None>", as there is
    // no item data to read.
    const long index = position < 0 ? kNoIndex : static_cast<long>(combo.GetItemData(position));
    const CVxStringDepository* unstable = UnstableTableOf(choice);
    // The order of the tests matters: the sound device has no table, and "<None>" must be ruled
    // out before Item is asked for the index. The question comes last, so it appears only for a
    // name found in the table.
    if (unstable && m_settings->showUnstableCodecWarning && index != kNoIndex &&
        unstable->FindId(FriendlyNameOf(list.Item(index).Get()), -1) != -1 &&
        AfxMessageBox(DialogTexts().GetString(0), MB_YESNO | MB_ICONWARNING) != IDYES)
    {
        // The list has not been touched yet, so its selection is still the previous choice and the
        // combo box returns to it. SetCurSel sends no CBN_SELCHANGE, so this does not call the
        // handler again.
        combo.SetCurSel(PositionOf(choice, list.Selected()));
        return;
    }
    list.Select(index);
    // Follows Select, because HasPage asks the control about its state at that moment.
    UpdatePropertiesButton(choice);
}

void CMMAudioReplacerSettingsDlg::UpdatePropertiesButton(Choice choice)
{
    GetDlgItem(kChoiceControls[choice].properties)->EnableWindow(HasPage(*m_settings, choice));
}

void CMMAudioReplacerSettingsDlg::ShowProperties(Choice choice)
{
    const ChoiceControls& controls = kChoiceControls[choice];
    const long parent = static_cast<long>(reinterpret_cast<LONG_PTR>(m_hWnd));
    VxCheck(controls.captureList ? m_settings->capture->ShowPropertyPage(controls.pageKind, parent)
                                 : m_settings->convert->ShowPropertyPage(controls.pageKind, parent));
}

void CMMAudioReplacerSettingsDlg::OnWarningClicked()
{
    // ChoiceChanged reads the flag at each change, so a click here counts from the next choice on;
    // a codec already selected is not asked about again.
    m_settings->showUnstableCodecWarning = IsDlgButtonChecked(IDC_MMAUDIOREPLACER_UNSTABLE_WARNING) == BST_CHECKED;
}
