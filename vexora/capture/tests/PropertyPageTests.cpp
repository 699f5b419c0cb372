// The capture control's property pages: which page kinds it offers for what is selected; the
// AVI format page and the sound device page driven as a page frame drives them (site, object,
// activation on a hidden parent, control messages, Apply); and pages shown modally by
// ShowPropertyPage, driven from a timer inside the frame's loop and closed with OK: the
// control's interleaving, the format of the next recording and a compressor's settings change.
#include "CWaveInSource.h"

#include <commctrl.h>
#include <mmsystem.h>
#include <prsht.h>

#include "CapturePageResource.h"
#include "CaptureTestSupport.h"
#include "CTestPageSite.h"
#include "Registration.h"
#include "VexoraValues.h"

namespace {

using ListGetter = HRESULT (STDMETHODCALLTYPE IVexoraCapture::*)(IVexoraDeviceList**);

// Selects the first entry whose friendly name holds the text, or none without a text.
HRESULT SelectFriendly(IVexoraCapture* pControl, ListGetter getter, const wchar_t* friendlyText)
{
    ComPtr<IVexoraDeviceList> list;
    HRESULT hr = (pControl->*getter)(list.Receive());
    if (FAILED(hr))
    {
        return hr;
    }
    // No text means clearing the selection, which is how the tests return a list to nothing
    // selected.
    if (friendlyText == NULL)
    {
        return list->Select(-1);
    }
    const std::wstring name = NameWithFriendlyText(list.Get(), friendlyText);
    // A text that matches no entry becomes E_FAIL, so a missing device or codec stops the caller
    // and is not taken for a cleared selection.
    return name.empty() ? E_FAIL : SelectByName(list.Get(), name);
}

// Returns the HRESULT for the caller to assert on, since the ASSERT macros return without a value
// and cannot be used in a function that returns one.
HRESULT CreateControl(ComPtr<IVexoraCapture>& control)
{
    RegisterModules();
    return CoCreateInstance(CLSID_VexoraCapture, NULL, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                            reinterpret_cast<void**>(control.Receive()));
}

bool HasPage(IVexoraCapture* pControl, long kind)
{
    VARIANT_BOOL has = VARIANT_FALSE;
    EXPECT_HRESULT_SUCCEEDED(pControl->HasPropertyPage(kind, &has));
    // Compared with VARIANT_FALSE because VARIANT_TRUE is -1, not 1.
    return has != VARIANT_FALSE;
}

// A page of the module shown for one object on a hidden parent window, as a frame shows it.
class PageHarness
{
public:
    // The window is made without WS_VISIBLE and is never shown, so the page gets a real parent but
    // nothing appears on the screen.
    PageHarness() : m_parent(CreateWindowW(L"STATIC", L"", WS_OVERLAPPED, 0, 0, 400, 300, NULL, NULL, NULL, NULL)) {}
    ~PageHarness()
    {
        // Undoes Open in reverse: the page's window goes first, then its object, then its site.
        // The site is a member of this harness, so the page has to let go of it before the harness
        // is gone. This also runs when Open stopped half way, as long as the page was created.
        if (m_page)
        {
            m_page->Deactivate();
            m_page->SetObjects(0, NULL);
            m_page->SetPageSite(NULL);
        }
        m_page.Reset();
        // The parent goes last, after the page has taken down its own window inside it.
        DestroyWindow(m_parent);
    }
    PageHarness(const PageHarness&) = delete;
    PageHarness& operator=(const PageHarness&) = delete;

    ::testing::AssertionResult Open(REFCLSID page, IUnknown* pObject)
    {
        // Follows the order a frame uses: site, object, activation. Each step runs only if the one
        // before succeeded, so hr still holds the first failure when it is reported below.
        HRESULT hr = CoCreateInstance(page, NULL, CLSCTX_INPROC_SERVER, IID_IPropertyPage,
                                      reinterpret_cast<void**>(m_page.Receive()));
        if (SUCCEEDED(hr))
        {
            hr = m_page->SetPageSite(&site);
        }
        if (SUCCEEDED(hr))
        {
            hr = m_page->SetObjects(1, &pObject);
        }
        const RECT rc = {0, 0, 380, 280};
        if (SUCCEEDED(hr))
        {
            hr = m_page->Activate(m_parent, &rc, FALSE);
        }
        if (FAILED(hr))
        {
            return ::testing::AssertionFailure() << "page not shown: 0x" << std::hex << hr;
        }
        // The parent has no other children, so its first child is the page's dialog. The helpers
        // below send their messages to this window, so they work only after Open has succeeded.
        m_dialog = GetWindow(m_parent, GW_CHILD);
        if (m_dialog == NULL)
        {
            return ::testing::AssertionFailure() << "no page window";
        }
        return ::testing::AssertionSuccess();
    }

    IPropertyPage* Page() const { return m_page.Get(); }
    HWND Control(int id) const { return GetDlgItem(m_dialog, id); }
    // Gives the zero-based entry, or CB_ERR (-1) when none is chosen.
    LRESULT ComboSelection(int id) const { return SendMessageW(Control(id), CB_GETCURSEL, 0, 0); }
    bool Checked(int id) const { return IsDlgButtonChecked(m_dialog, id) == BST_CHECKED; }

    // The user picks a combo box entry, or clicks a check box.
    void Choose(int id, int index) const
    {
        // Setting the selection by message does not notify the dialog as a user's choice would, so
        // the CBN_SELCHANGE command is sent by hand. Without it the page would not learn of the
        // change or become dirty.
        SendMessageW(Control(id), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(m_dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Control(id)));
    }
    void Click(int id) const
    {
        // Flips the box first and then reports the click, because setting the check state from
        // code sends no BN_CLICKED. The page finds the new state when it handles the command.
        CheckDlgButton(m_dialog, id, Checked(id) ? BST_UNCHECKED : BST_CHECKED);
        SendMessageW(m_dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(Control(id)));
    }

    // Public so that the tests can read the status the page has reported to it.
    CTestPageSite site;

private:
    HWND m_parent;
    HWND m_dialog = NULL;
    ComPtr<IPropertyPage> m_page;
};

// Drives a page frame shown modally on this thread: a thread timer finds the frame, changes
// one control of a page as the user would (picks the combo box entry with the text, types the
// text into an edit box, or checks a check box) and presses OK.
struct FrameDriver
{
    // Dialog id looked for among all windows inside the frame, at any depth.
    int controlId;
    // Used for combo boxes and edit boxes only. It may be NULL for a check box.
    const wchar_t* text;
    // Counts the timer ticks on which the control was not found, which sets the limit for waiting.
    int ticks = 0;
    // Stays false if the control never turned up or the combo box has no such entry, so tests
    // check it as well as the returned HRESULT.
    bool changed = false;
    bool cancelled = false;
    // Number of tabs in the frame, one for each page shown.
    LRESULT tabs = 0;
    // Whether every control of the page lies inside the area the frame gives the page.
    bool fits = true;
};
// A timer callback gets no parameter of its own, and the enumeration callbacks use theirs for
// other data, so the driver is reached through this pointer. ShowPageDriven sets it for the length
// of one call, so only one frame can be driven at a time.
FrameDriver* g_pDriver = NULL;

BOOL CALLBACK FindFrame(HWND window, LPARAM lParam)
{
    WCHAR className[32] = {};
    GetClassNameW(window, className, ARRAYSIZE(className));
    // #32770 is the system's window class for dialogs, which a property frame has too. The first
    // one found ends the enumeration. If there is none, the caller's handle stays NULL.
    if (lstrcmpW(className, L"#32770") == 0)
    {
        *reinterpret_cast<HWND*>(lParam) = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindControl(HWND window, LPARAM lParam)
{
    // EnumChildWindows also visits children of children, so this reaches controls on a page that
    // is itself nested inside the frame.
    if (GetDlgCtrlID(window) == g_pDriver->controlId)
    {
        *reinterpret_cast<HWND*>(lParam) = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK CheckInside(HWND window, LPARAM lParam)
{
    const RECT& area = *reinterpret_cast<const RECT*>(lParam);
    RECT rc;
    GetWindowRect(window, &rc);
    // Both rectangles are in screen coordinates. Touching the edge still fits: with an area that
    // ends at 400, a control ending at 400 passes and one ending at 401 does not. The flag is only
    // ever cleared, so one control outside is enough.
    if (rc.left < area.left || rc.top < area.top || rc.right > area.right || rc.bottom > area.bottom)
    {
        g_pDriver->fits = false;
    }
    return TRUE;
}

// Changes the control as the user would; false when it cannot.
bool ChangeControl(HWND control, int id, const wchar_t* text)
{
    // Controls report to their parent, so the commands below go to the page's dialog and not to
    // the frame.
    const HWND page = GetParent(control);
    WCHAR className[32] = {};
    GetClassNameW(control, className, ARRAYSIZE(className));
    if (lstrcmpiW(className, L"ComboBox") == 0)
    {
        // The start index -1 searches from the top. The whole entry has to match, so a text that
        // is only the beginning of an entry is not found.
        const LRESULT index =
            SendMessageW(control, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
        if (index == CB_ERR)
        {
            return false;
        }
        // As in PageHarness::Choose, the selection message notifies nobody, so the command has to
        // follow it.
        SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(control));
        return true;
    }
    if (lstrcmpiW(className, L"Edit") == 0)
    {
        SetWindowTextW(control, text);
        // Sent explicitly because a multiline edit box gives no EN_CHANGE for text set from code.
        // A page may therefore hear of the change twice.
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(control));
        return true;
    }
    // A control of any other class is treated as a check box. It is set and not toggled, so a box
    // that is already checked stays checked.
    SendMessageW(control, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    return true;
}

// Runs on the test's own thread, called from the message loop of the modal frame while
// ShowPropertyPage has not yet returned. Every 100 ms it looks for the frame and the control. Once
// both exist it takes its measurements, makes the change and presses OK, all in one tick.
VOID CALLBACK DriveFrame(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND frame = NULL;
    EnumThreadWindows(GetCurrentThreadId(), FindFrame, reinterpret_cast<LPARAM>(&frame));
    HWND control = NULL;
    if (frame != NULL)
    {
        EnumChildWindows(frame, FindControl, reinterpret_cast<LPARAM>(&control));
    }
    if (control == NULL)
    {
        // Never wait on the frame for ever: after ten seconds it is cancelled.
        if (++g_pDriver->ticks > 100 && frame != NULL)
        {
            // Ticks are counted even while there is no frame yet. At 100 ms each, the 101st comes
            // after about 10.1 seconds, and a frame that appears later still without the control
            // is cancelled on its next tick.
            g_pDriver->cancelled = true;
            KillTimer(NULL, timer);
            // Posted and not sent, so this callback has returned before the frame starts to close.
            PostMessageW(frame, WM_COMMAND, IDCANCEL, 0);
        }
        return;
    }
    // Stopped before anything else is done, because the messages below run the page's code. If
    // that code pumped messages, another tick could change the control and press OK a second time.
    KillTimer(NULL, timer);
    g_pDriver->tabs = SendMessageW(PropSheet_GetTabControl(frame), TCM_GETITEMCOUNT, 0, 0);
    // The control's parent is the page's dialog, and that dialog's parent is the window the frame
    // gives the page to fill.
    const HWND host = GetParent(GetParent(control));
    RECT area;
    GetClientRect(host, &area);
    // A client rectangle starts at 0,0 of its own window, while CheckInside measures on the
    // screen. The rectangle is converted as two points, its top left and bottom right corners.
    MapWindowPoints(host, NULL, reinterpret_cast<POINT*>(&area), 2);
    // Checked before the change and the OK click, while the page is sure to be there.
    EnumChildWindows(GetParent(control), CheckInside, reinterpret_cast<LPARAM>(&area));
    g_pDriver->changed = ChangeControl(control, g_pDriver->controlId, g_pDriver->text);
    // A button of a property frame is pressed by a posted click, so its modal loop ends.
    PostMessageW(GetDlgItem(frame, IDOK), BM_CLICK, 0, 0);
}

HRESULT ShowPageDriven(IVexoraCapture* pControl, long kind, HWND parent, FrameDriver& driver)
{
    // Set before the timer starts, since DriveFrame uses the pointer without testing it.
    g_pDriver = &driver;
    // A page that never showed leaves no timer behind to reach for a driver that has gone.
    const UINT_PTR timer = SetTimer(NULL, 0, 100, DriveFrame);
    // The timer is stopped before the pointer is cleared, so no tick can find it NULL. If
    // DriveFrame has already stopped the timer, the second KillTimer just fails without effect.
    // The id is the one SetTimer returned, because a timer without a window does not keep the id
    // it was asked for.
    const Registration driving([timer] {
        KillTimer(NULL, timer);
        g_pDriver = NULL;
    });
    // Does not return until the frame is closed, so the driver's results are complete when the
    // caller reads them. The window handle fits into a long because Windows handles have only 32
    // significant bits.
    return pControl->ShowPropertyPage(kind, static_cast<long>(reinterpret_cast<LONG_PTR>(parent)));
}

struct WaveFile
{
    // Holds the 16 bytes that PCM and compressed formats have in common at the start of the fmt
    // chunk. A codec's extra fields after them are not read.
    PCMWAVEFORMAT format = {};
    DWORD dataBytes = 0;
};

bool ReadWaveFile(const std::wstring& path, WaveFile& wave)
{
    HMMIO file = mmioOpenW(const_cast<LPWSTR>(path.c_str()), NULL, MMIO_READ);
    if (file == NULL)
    {
        return false;
    }
    MMCKINFO riff = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    MMCKINFO chunk = {};
    chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    // Goes down into the WAVE form, then into its fmt chunk, and stops at the first failure. A
    // chunk too short for the structure counts as a failure as well. The ascend skips whatever is
    // left of the chunk, so the search for the data starts at the next one.
    bool ok = mmioDescend(file, &riff, NULL, MMIO_FINDRIFF) == MMSYSERR_NOERROR &&
              mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR &&
              mmioRead(file, reinterpret_cast<HPSTR>(&wave.format), sizeof(wave.format)) == sizeof(wave.format) &&
              mmioAscend(file, &chunk, 0) == MMSYSERR_NOERROR;
    // The structure is used again, so its id has to be set anew for the next search.
    chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
    ok = ok && mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) == MMSYSERR_NOERROR;
    // The size means something only when ok is true, so callers must check the result before they
    // use it.
    wave.dataBytes = chunk.cksize;
    mmioClose(file, 0);
    return ok;
}

} // namespace

TEST(PropertyPages, OfferedKindsFollowSelectionAndTarget)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    ComPtr<IVexoraCapture> control;
    ASSERT_HRESULT_SUCCEEDED(CreateControl(control));
    using Change = HRESULT (*)(IVexoraCapture*);
    // The steps are not independent: one control goes through them in order, and each row expects
    // what earlier rows left selected. The sound device chosen under the WAV target, for example,
    // still gives kind 16 after the return to AVI, when kind 21 comes back too.
    struct Step
    {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        Change change;
        bool videoCodec;  // kind 14
        bool audioCodec;  // kind 15
        bool soundDevice; // kind 16
        bool format;      // kind 21
    };
    const Step steps[] = {
        {"a fresh control: only the format page, no graph needed", [](IVexoraCapture*) { return S_OK; }, false, false,
         false, true},
        {"WAV target", [](IVexoraCapture* c) { return c->put_TargetFormat(VexoraTargetWav); }, false, false, false,
         false},
        {"sound device selected",
         [](IVexoraCapture* c) { return SelectFriendly(c, &IVexoraCapture::get_AudioDevices, L"Monitor of Null"); },
         false, false, true, false},
        {"AVI target again", [](IVexoraCapture* c) { return c->put_TargetFormat(VexoraTargetAvi); }, false, false, true,
         true},
        {"screen encoder and speech encoder selected",
         [](IVexoraCapture* c) {
             // The second list is touched only if the first selection worked, so the step reports
             // the first error.
             HRESULT hr = SelectFriendly(c, &IVexoraCapture::get_VideoCompressors, L"Kova Screen Capture Encoder");
             return SUCCEEDED(hr) ? SelectFriendly(c, &IVexoraCapture::get_AudioCompressors, L"Kova Speech Encoder")
                                  : hr;
         },
         true, true, true, true},
        {"an ACM codec, which has no page of its own",
         [](IVexoraCapture* c) { return SelectFriendly(c, &IVexoraCapture::get_AudioCompressors, L"IMA ADPCM"); }, true,
         false, true, true},
        {"nothing selected",
         [](IVexoraCapture* c) {
             HRESULT hr = SelectFriendly(c, &IVexoraCapture::get_AudioDevices, NULL);
             if (SUCCEEDED(hr))
             {
                 hr = SelectFriendly(c, &IVexoraCapture::get_VideoCompressors, NULL);
             }
             return SUCCEEDED(hr) ? SelectFriendly(c, &IVexoraCapture::get_AudioCompressors, NULL) : hr;
         },
         false, false, false, true},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        // Stops the whole test on failure, because the later steps build on this change.
        ASSERT_HRESULT_SUCCEEDED(step.change(control.Get()));
        EXPECT_EQ(HasPage(control.Get(), 14), step.videoCodec);
        EXPECT_EQ(HasPage(control.Get(), 15), step.audioCodec);
        EXPECT_EQ(HasPage(control.Get(), 16), step.soundDevice);
        EXPECT_EQ(HasPage(control.Get(), 21), step.format);
        // Kinds the control has no page for.
        for (long kind : {5L, 7L, 9L, 11L, 13L})
        {
            EXPECT_FALSE(HasPage(control.Get(), kind)) << "kind " << kind;
        }
    }
    // A kind without a page is refused rather than shown empty.
    EXPECT_EQ(control->ShowPropertyPage(5, 0), E_INVALIDARG);
}

TEST(PropertyPages, FormatPageEditsMasterStreamAndInterleaving)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    ComPtr<IVexoraCapture> control;
    ASSERT_HRESULT_SUCCEEDED(CreateControl(control));
    // Lies outside the combo box's entries and also differs from -1, the value for no selection.
    const int kKeep = -2;
    struct Case
    {
        const char* what;
        long interleave;
        long master;
        bool clickFull;
        int masterChoice; // combo box entry the user picks, or kKeep
        bool apply;
        long expectedInterleave;
        long expectedMaster;
    };
    // Clicking the box in mode 0, 1 or 3 gives 2, and clicking it in mode 2 gives 0. If the box is
    // not touched, a mode it cannot show survives Apply, as the third row checks with mode 1.
    const Case cases[] = {
        {"default switched to full", 0, -1, true, kKeep, true, 2, -1},
        {"full switched back to default", 2, 0, true, kKeep, true, 0, 0},
        {"another mode stays while the box is left clear", 1, -1, false, 2, true, 1, 1},
        {"another mode switched to full", 3, 1, true, 1, true, 2, 0},
        {"changes not applied leave the control", 0, 1, true, 0, false, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // All rows share one control, so both values are set again for each and nothing carries
        // over from the row before.
        ASSERT_HRESULT_SUCCEEDED(control->put_Interleave(c.interleave));
        ASSERT_HRESULT_SUCCEEDED(control->put_MasterStream(c.master));
        {
            // This block closes the page before the control is read. The last row relies on that:
            // closing a page without Apply must not write its changes.
            PageHarness page;
            ASSERT_TRUE(page.Open(CLSID_VexoraFormatPage, control.Get()));
            EXPECT_EQ(page.Checked(IDC_FORMAT_FULL_INTERLEAVE), c.interleave == VexoraFullInterleave);
            // Entry 0 stands for no master stream (-1), so stream n is entry n + 1. Picking entry
            // 2 therefore makes stream 1 the master.
            EXPECT_EQ(page.ComboSelection(IDC_FORMAT_MASTER), c.master + 1);
            EXPECT_EQ(page.Page()->IsPageDirty(), S_FALSE);
            if (c.clickFull)
            {
                page.Click(IDC_FORMAT_FULL_INTERLEAVE);
            }
            if (c.masterChoice != kKeep)
            {
                page.Choose(IDC_FORMAT_MASTER, c.masterChoice);
            }
            // Holds for every row, since each one clicks the box, picks an entry or does both.
            EXPECT_EQ(page.Page()->IsPageDirty(), S_OK);
            EXPECT_TRUE(page.site.status & PROPPAGESTATUS_DIRTY);
            if (c.apply)
            {
                ASSERT_HRESULT_SUCCEEDED(page.Page()->Apply());
                EXPECT_EQ(page.Page()->IsPageDirty(), S_FALSE);
            }
        }
        // Both start with values that no row expects, so a getter that wrote nothing would be
        // noticed.
        long interleave = -1;
        long master = -2;
        ASSERT_HRESULT_SUCCEEDED(control->get_Interleave(&interleave));
        ASSERT_HRESULT_SUCCEEDED(control->get_MasterStream(&master));
        EXPECT_EQ(interleave, c.expectedInterleave);
        EXPECT_EQ(master, c.expectedMaster);
    }
}

TEST(PropertyPages, SoundDevicePageSetsTheCapturePinFormat)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    RegisterModules();
    HRESULT hr = S_OK;
    // The filter is made directly from its class, not through COM. Such an object starts without a
    // reference, and the query below takes the first one, which the smart pointer then owns.
    CUnknown* pSource = CWaveInSource::CreateInstance(NULL, &hr);
    ASSERT_NE(pSource, nullptr);
    ComPtr<IBaseFilter> source;
    ASSERT_HRESULT_SUCCEEDED(
        pSource->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(source.Receive())));
    ComPtr<IPin> pin;
    ASSERT_HRESULT_SUCCEEDED(source->FindPin(L"Capture", pin.Receive()));
    ComPtr<IAMStreamConfig> config;
    ASSERT_HRESULT_SUCCEEDED(pin.As(IID_IAMStreamConfig, config));
    int count = 0;
    int size = 0;
    ASSERT_HRESULT_SUCCEEDED(config->GetNumberOfCapabilities(&count, &size));

    // Declared after the pin, so it is destroyed first and the page gives up its object while the
    // test still holds the filter and the pin.
    PageHarness page;
    ASSERT_TRUE(page.Open(CLSID_VexoraSoundDevicePage, pin.Get()));
    // Every format the pin offers, the one it records with chosen.
    const HWND combo = page.Control(IDC_SOUND_FORMAT);
    // The page has to show one entry for each capability the pin reports, with none left out or
    // merged.
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), count);
    WCHAR text[128] = {};
    // CB_GETLBTEXT is not told the size of the buffer, so the buffer has to be larger than any
    // entry.
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(page.ComboSelection(IDC_SOUND_FORMAT)),
                 reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"22050 Hz, 16-bit, Mono");

    const LRESULT choice = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                        reinterpret_cast<LPARAM>(L"44100 Hz, 8-bit, Stereo"));
    // CB_ERR would otherwise go on to Choose as index -1 and clear the selection.
    ASSERT_NE(choice, CB_ERR);
    page.Choose(IDC_SOUND_FORMAT, static_cast<int>(choice));
    EXPECT_TRUE(page.site.status & PROPPAGESTATUS_DIRTY);
    ASSERT_HRESULT_SUCCEEDED(page.Page()->Apply());

    AM_MEDIA_TYPE* pmt = NULL;
    // Read back from the pin and not from the page, to show that Apply reached the device. The
    // call allocates the media type, and format points into it, so it is freed only after the last
    // check.
    ASSERT_HRESULT_SUCCEEDED(config->GetFormat(&pmt));
    const WAVEFORMATEX* format = reinterpret_cast<const WAVEFORMATEX*>(pmt->pbFormat);
    EXPECT_EQ(format->nSamplesPerSec, 44100u);
    EXPECT_EQ(format->wBitsPerSample, 8);
    EXPECT_EQ(format->nChannels, 2);
    // Two channels of 8 bits make 2 bytes for each sample frame.
    EXPECT_EQ(format->nBlockAlign, 2);
    DeleteMediaType(pmt);
}

TEST(PropertyPages, ShownFormatPageSwitchesToFullInterleaving)
{
    ComApartment com{COINIT_APARTMENTTHREADED};
    ComPtr<IVexoraCapture> control;
    ASSERT_HRESULT_SUCCEEDED(CreateControl(control));
    ASSERT_HRESULT_SUCCEEDED(control->put_Interleave(VexoraDefaultInterleave));
    // As the stream model shows the format page before a capture.
    ASSERT_HRESULT_SUCCEEDED(control->put_PageSettingsFlag(-1));
    // The control is a check box, so there is no text. The other members keep their defaults.
    FrameDriver driver = {IDC_FORMAT_FULL_INTERLEAVE, NULL};
    const HWND parent = CreateWindowW(L"STATIC", L"", WS_OVERLAPPED, 0, 0, 100, 100, NULL, NULL, NULL, NULL);
    EXPECT_HRESULT_SUCCEEDED(ShowPageDriven(control.Get(), 21, parent, driver));
    DestroyWindow(parent);
    EXPECT_TRUE(driver.changed);
    EXPECT_FALSE(driver.cancelled);
    EXPECT_EQ(driver.tabs, 1);
    EXPECT_TRUE(driver.fits);
    long interleave = 0;
    ASSERT_HRESULT_SUCCEEDED(control->get_Interleave(&interleave));
    // The control started in the default mode, so 2, full interleaving, can only have come from
    // the page.
    EXPECT_EQ(interleave, 2);
}

TEST(PropertyPages, ShownSoundDevicePageSetsTheNextRecordingsFormat)
{
    struct Case
    {
        const wchar_t* compressor; // friendly name, or none
        const wchar_t* format;     // as the page names it
        WORD tag;
        DWORD rate;
        WORD channels;
        WORD bits;
    };
    // The page names the PCM format the device records in, while the last four columns describe
    // the file. Without a compressor the two agree. With IMA ADPCM the rate and channels carry
    // over from 11025 Hz stereo, but the 16 bits become 4 bits per sample under format tag 0x11.
    const Case cases[] = {
        {NULL, L"44100 Hz, 8-bit, Stereo", WAVE_FORMAT_PCM, 44100, 2, 8},
        {L"IMA ADPCM", L"11025 Hz, 16-bit, Stereo", 0x11, 11025, 2, 4},
    };
    ComApartment com{COINIT_APARTMENTTHREADED};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "compressor " << (c.compressor != NULL ? "IMA ADPCM" : "none"));
        ComPtr<IVexoraCapture> control;
        // A new control for each row, so the format set by one page cannot pass into the next
        // recording.
        ASSERT_HRESULT_SUCCEEDED(CreateControl(control));
        // The narration's set-up: a WAV target, a sound device and the compressor.
        ASSERT_HRESULT_SUCCEEDED(control->put_TargetFormat(VexoraTargetWav));
        ASSERT_HRESULT_SUCCEEDED(SelectFriendly(control.Get(), &IVexoraCapture::get_AudioDevices, L"Monitor of Null"));
        ASSERT_HRESULT_SUCCEEDED(SelectFriendly(control.Get(), &IVexoraCapture::get_AudioCompressors, c.compressor));
        FrameDriver driver = {IDC_SOUND_FORMAT, c.format};
        EXPECT_HRESULT_SUCCEEDED(ShowPageDriven(control.Get(), 16, NULL, driver));
        // Without the change the recording would run in the default format and the checks below
        // would fail for the wrong reason.
        ASSERT_TRUE(driver.changed);
        EXPECT_TRUE(driver.fits);

        NotificationSink sink;
        TempPath file(L"page_format.wav");
        BSTR path = SysAllocString(file.Path().c_str());
        ASSERT_HRESULT_SUCCEEDED(control->put_TargetFile(path));
        SysFreeString(path);
        const long window = static_cast<long>(reinterpret_cast<LONG_PTR>(sink.Window()));
        // Set before the recording starts, because StopCapture is later given the same sink.
        ASSERT_HRESULT_SUCCEEDED(control->SetNotificationTarget(window, static_cast<long>(sink.Message())));
        ASSERT_HRESULT_SUCCEEDED(control->Prepare(VexoraStartAudioOnly));
        ASSERT_HRESULT_SUCCEEDED(control->Resume());
        // Lets at least half a second be recorded, so that the length compared below is well above
        // its tolerance.
        EXPECT_TRUE(WaitUntil([&] { return RecordedTime(control.Get()) > 0.5; }, kCaptureWaitMs, true));
        StopCapture(control.Get(), sink);
        ASSERT_HRESULT_SUCCEEDED(control->AfterStop());

        WaveFile wave;
        // The file is read only after StopCapture and AfterStop.
        ASSERT_TRUE(ReadWaveFile(file.Path(), wave));
        EXPECT_EQ(wave.format.wf.wFormatTag, c.tag);
        EXPECT_EQ(wave.format.wf.nSamplesPerSec, c.rate);
        EXPECT_EQ(wave.format.wf.nChannels, c.channels);
        EXPECT_EQ(wave.format.wBitsPerSample, c.bits);
        // The data is the sound of the recording's length in that format.
        double duration = 0;
        ASSERT_HRESULT_SUCCEEDED(control->get_Duration(&duration));
        EXPECT_GT(duration, 0.2);
        // Data bytes divided by bytes per second give the length of the sound. For the PCM row
        // that is 44100 x 2 channels x 1 byte = 88200 bytes per second, so 44100 bytes are 0.5
        // seconds. The tolerance is 0.15 seconds.
        EXPECT_NEAR(static_cast<double>(wave.dataBytes) / wave.format.wf.nAvgBytesPerSec, duration, 0.15);
    }
}

TEST(PropertyPages, ShownCompressorPagesApplyTheirChanges)
{
    // The screen encoder offers its settings page and an About page: both in one frame, and OK
    // applies the key frame spacing typed on the first. The encoder keeps its settings in the
    // registry when it goes.
    const wchar_t kEncoderKey[] = L"SOFTWARE\\Kova Technologies, Inc.\\DShow\\Codecs\\RESSIK";
    const int kSpacingBox = 1127;
    ComApartment com{COINIT_APARTMENTTHREADED};
    ComPtr<IVexoraCapture> control;
    ASSERT_HRESULT_SUCCEEDED(CreateControl(control));
    DWORD saved = 0;
    DWORD size = sizeof(saved);
    // Remembers whether the value existed at all, which decides between writing it back and
    // deleting it at the end. Without it, saved stays 0.
    const bool hadValue = RegGetValueW(HKEY_LOCAL_MACHINE, kEncoderKey, L"KeyFrameSpacing", RRF_RT_REG_DWORD, NULL,
                                       &saved, &size) == ERROR_SUCCESS;
    ASSERT_HRESULT_SUCCEEDED(
        SelectFriendly(control.Get(), &IVexoraCapture::get_VideoCompressors, L"Kova Screen Capture Encoder"));
    // Always types a number that differs from the stored one, so an old value cannot pass for the
    // new one: 37 stored gives 38, and anything else, or nothing, gives 37.
    FrameDriver driver = {kSpacingBox, saved == 37 ? L"38" : L"37"};
    EXPECT_HRESULT_SUCCEEDED(ShowPageDriven(control.Get(), 14, NULL, driver));
    EXPECT_TRUE(driver.changed);
    EXPECT_EQ(driver.tabs, 2);
    EXPECT_TRUE(driver.fits);
    // Clearing the selection makes the control let go of the encoder, which then writes its
    // settings. It has to come before the registry is read.
    ASSERT_HRESULT_SUCCEEDED(SelectFriendly(control.Get(), &IVexoraCapture::get_VideoCompressors, NULL));

    DWORD spacing = 0;
    // RegGetValueW overwrites the size with what it stored, so it is set again before the second
    // call.
    size = sizeof(spacing);
    // Does not end the test on failure, so the restoring below still runs.
    EXPECT_EQ(
        RegGetValueW(HKEY_LOCAL_MACHINE, kEncoderKey, L"KeyFrameSpacing", RRF_RT_REG_DWORD, NULL, &spacing, &size),
        ERROR_SUCCESS);
    EXPECT_EQ(spacing, saved == 37 ? 38u : 37u);
    // Puts the machine's setting back as it was: the old number if there was one, otherwise no
    // value at all.
    if (hadValue)
    {
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, kEncoderKey, L"KeyFrameSpacing", REG_DWORD, &saved, sizeof(saved));
    }
    else
    {
        RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, kEncoderKey, L"KeyFrameSpacing");
    }
}
