// The Join Files dialog driven as a user would on the real toolkit: the list's buttons follow the
// selection, Move Down, Delete and Insert act on the list, Esc writes the destination and the
// chosen compressor back, a codec known to misbehave is taken only after the question's Yes, Play
// runs the player on a source and on the destination, each failure shows its own text under the
// whole title, Join run from the dialog joins a recording with itself, and a second sound that is
// damaged or of another format than the first, or one whose reading fails in the run, gets the
// join failure text and leaves no destination behind and a file that was there as it was, as does
// Abort part-way; a PCM sound whose format block carries extra bytes joins one without them; a
// destination the join cannot use gets the system's reason, before the join starts unless only
// the writing tells (a file another program holds open is known at once), or a recording spelled
// another way (through a drive letter the prefix gains for its folder too) the join's own text, and
// costs no file.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "AttendedBoxes.h"
#include "CMMConcatenateFilesDlg.h"
#include "CMMMediaTarget.h"
#include "CMMVideoCompressorsOptionsProxy.h"
#include "CVxHRFailedException.h"
#include "CWinApp.h"
#include "CaptureTestSupport.h"
#include "DialogDriver.h"
#include "JoinErrorTexts.h"
#include "KeldraJoinResources.h"
#include "KnownRecording.h"
#include "MessageWatch.h"
#include "SmallDisk.h"
#include "StandInClassFactory.h"
#include "TempFolder.h"
#include "TestAviParser.h"
#include "WaitUntil.h"
#include "WinePath.h"

namespace {

const DWORD kWaitMs = 15000;
// The text of a message box, as the dialog driver sees it.
const int kBoxText = 0xFFFF;
// A name on the list of video codecs known to misbehave; no such codec is installed here.
const char kUnstableName[] = "Microsoft H.263 Video Codec";
const char kUnstableQuestion[] =
    "In our tests, the compressor you have selected has caused unexpected behavior on some computers.\nCapturing "
    "and Previewing might fail if you select this compressor.\n\nAre you sure you want to use it?";

CString Ansi(const std::wstring& text)
{
    return CString(std::string(text.begin(), text.end()).c_str());
}

std::string FileNameOf(const std::wstring& path)
{
    const std::string text(path.begin(), path.end());
    return text.substr(text.find_last_of('\\') + 1);
}

// While it lives, the toolkit's convert control cannot be created in this apartment.
class FailingConvertFactory : public StandInClassFactory
{
public:
    FailingConvertFactory() { StandIn(CLSID_VexoraConvert); }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, REFIID, void** ppv) override
    {
        *ppv = nullptr;
        return E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

// The dialog with the last entry of its video list wearing the name of a codec known to misbehave
// until the list is filled again; the entry's value stays the real codec's.
class UnstableEntryDlg : public CMMConcatenateFilesDlg
{
public:
    BOOL OnInitDialog() override
    {
        const BOOL result = CMMConcatenateFilesDlg::OnInitDialog();
        IVxEnumeration<CString>& entries = GetTarget()->GetVideoCompressorsProxy()->GetEnumeration();
        entry = entries.GetCount() - 1;
        entryValue = entries.GetValue(entry);
        entries.SetText(entry, kUnstableName);
        return result;
    }

    int entry = -1;
    CString entryValue;
};

std::vector<std::string> ListedFiles(const DriverWindow& w)
{
    const HWND list = w.Item(IDC_MM_JOIN_FILES);
    std::vector<std::string> files;
    const int count = static_cast<int>(::SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        char text[MAX_PATH] = {};
        LVITEMA item = {};
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        ::SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        files.push_back(text);
    }
    return files;
}

void SelectOnly(const DriverWindow& w, int index)
{
    const HWND list = w.Item(IDC_MM_JOIN_FILES);
    LVITEMA state = {};
    state.stateMask = LVIS_SELECTED;
    ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    ::SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&state));
}

void FocusItem(const DriverWindow& w, int id)
{
    ::SendMessageA(w.Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(w.Item(id)), TRUE);
}

// The combo's item that stands for the proxy's entry (its item data), or -1.
int ComboItemOfEntry(HWND combo, int entry)
{
    const int count = static_cast<int>(::SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
    {
        if (static_cast<int>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == entry)
        {
            return i;
        }
    }
    return -1;
}

// The proxy's entry the combo shows selected, or -1.
int SelectedEntry(HWND combo)
{
    const LRESULT item = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    return item < 0 ? -1 : static_cast<int>(::SendMessageA(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
}

// The selection of a combo changed as a user's pick changes it; posted when the handler opens a
// box, so the driver is free to answer it.
void PickComboItem(const DriverWindow& w, int id, int item, bool post)
{
    const HWND combo = w.Item(id);
    ::SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    const WPARAM command = MAKEWPARAM(id, CBN_SELCHANGE);
    if (post)
    {
        ::PostMessageA(w.Handle(), WM_COMMAND, command, reinterpret_cast<LPARAM>(combo));
    }
    else
    {
        ::SendMessageA(w.Handle(), WM_COMMAND, command, reinterpret_cast<LPARAM>(combo));
    }
}

void PostCancel(HWND dialog)
{
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// Video frames of a file: its indexed video chunks that carry data.
long VideoFrames(const std::wstring& path)
{
    ParsedAvi avi;
    EXPECT_TRUE(ParseAviFile(path, avi));
    long frames = 0;
    for (const ParsedStream& stream : avi.streams)
    {
        if (stream.type != Fourcc("vids"))
        {
            continue;
        }
        for (const ParsedChunkRef& chunk : stream.indexed)
        {
            frames += chunk.size > 0 ? 1 : 0;
        }
    }
    return frames;
}

class JoinDialogTest : public testing::Test
{
protected:
    typedef std::vector<std::pair<DialogDriver::Script, std::string>> Steps;

    static void SetUpTestSuite()
    {
        RegisterModules();
        ComApartment com{COINIT_APARTMENTTHREADED};
        s_recording = new TempPath(L"join-dialog-recording.avi");
        KnownRecording recording;
        recording.size = {320, 240};
        ASSERT_TRUE(WriteKnownRecording(s_recording->Path(), recording));
    }
    static void TearDownTestSuite()
    {
        delete s_recording;
        s_recording = nullptr;
    }

    // Runs the dialog over the options with a script for each window it opens, in order (the
    // dialog's own caption, or "" for any).
    static INT_PTR Run(CMMConcatenateFilesDlg& dialog, JoinFilesOptions& options, const Steps& steps)
    {
        dialog.SetJoinFilesOptions(&options);
        DialogDriver driver;
        for (const auto& step : steps)
        {
            driver.Expect(step.first, step.second);
        }
        driver.Start();
        const INT_PTR result = dialog.DoModal();
        EXPECT_EQ("", driver.Finish());
        return result;
    }

    INT_PTR Run(const DialogDriver::Script& script)
    {
        CMMConcatenateFilesDlg dialog;
        return Run(dialog, m_options, {{script, "Join Files"}});
    }

    // What a click on Join came to: the box that tells why the join was refused, when one showed
    // (its text, caption and how far its title lacks room), and how many progress dialogs came.
    struct JoinRefusal
    {
        std::string text;
        std::string caption;
        int titleShortfall = -1;
        int progressShown = 0;
    };

    // The dialog run over the options, Join clicked, the box that tells why answered OK and the
    // dialog cancelled. A join that went through shows no box, and the case fails on its text (a
    // join refused while it writes enables this dialog again before its box comes).
    static JoinRefusal ClickJoin(JoinFilesOptions& options)
    {
        const std::string appName = AfxGetApp()->GetAppName();
        JoinRefusal refusal;
        std::atomic<int> progressShown{0};
        const MessageWatch progress(MessageWatch::Sent, [&progressShown](const MSG& message) {
            if (message.message == WM_INITDIALOG && ::GetDlgItem(message.hwnd, IDC_MM_JOIN_TOTAL_PROGRESS))
            {
                ++progressShown;
            }
        });
        EXPECT_TRUE(progress.Hooked());
        CMMConcatenateFilesDlg dialog;
        Run(dialog, options,
            {{[&](DriverWindow& w) {
                  w.PostClick(IDC_MM_JOIN_JOIN);
                  HWND box = nullptr;
                  WaitUntil(
                      [&] {
                          box = ::FindWindowA("#32770", appName.c_str());
                          return box && ::IsWindowVisible(box);
                      },
                      120000);
                  if (box && ::IsWindowVisible(box))
                  {
                      DriverWindow shown(box);
                      refusal.text = shown.Text(kBoxText);
                      refusal.caption = shown.Caption();
                      refusal.titleShortfall = shown.TitleShortfall();
                      shown.Click(IDOK);
                      WaitUntil([&] { return !::IsWindow(box); }, kWaitMs);
                  }
                  PostCancel(w.Handle());
              },
              "Join Files"}});
        refusal.progressShown = progressShown;
        return refusal;
    }

    static TempPath* s_recording;
    ComApartment m_com{COINIT_APARTMENTTHREADED};
    JoinFilesOptions m_options;
};

TempPath* JoinDialogTest::s_recording = nullptr;

TEST_F(JoinDialogTest, ListButtonsMovesKeysAndEscWriteBack)
{
    m_options.warning = FALSE;
    m_options.destinationFile = "C:\\clip.mpg";
    for (const char* file : {"C:\\a.avi", "C:\\b.avi", "C:\\c.avi", "C:\\d.avi"})
    {
        m_options.sourceFiles.Add(file);
    }
    CString chosenVideo;
    Run([&](DriverWindow& w) {
        EXPECT_EQ(w.Text(IDC_MM_JOIN_DESTINATION), "C:\\clip.avi");
        EXPECT_EQ(ListedFiles(w), (std::vector<std::string>{"C:\\a.avi", "C:\\b.avi", "C:\\c.avi", "C:\\d.avi"}));
        EXPECT_FALSE(w.Enabled(IDC_MM_JOIN_MOVE_UP));
        EXPECT_FALSE(w.Enabled(IDC_MM_JOIN_PLAY_SOURCE));
        EXPECT_TRUE(w.Enabled(IDC_MM_JOIN_REMOVE_ALL));
        EXPECT_TRUE(w.Enabled(IDC_MM_JOIN_JOIN));
        EXPECT_FALSE(w.Checked(IDC_MM_JOIN_WARNING));

        // The top entry selected: it can go down, not up.
        SelectOnly(w, 0);
        EXPECT_FALSE(w.Enabled(IDC_MM_JOIN_MOVE_UP));
        EXPECT_TRUE(w.Enabled(IDC_MM_JOIN_MOVE_DOWN));
        EXPECT_TRUE(w.Enabled(IDC_MM_JOIN_PLAY_SOURCE));
        w.Click(IDC_MM_JOIN_MOVE_DOWN);
        EXPECT_EQ(ListedFiles(w), (std::vector<std::string>{"C:\\b.avi", "C:\\a.avi", "C:\\c.avi", "C:\\d.avi"}));
        EXPECT_TRUE(w.Enabled(IDC_MM_JOIN_MOVE_UP));
        w.Click(IDC_MM_JOIN_MOVE_UP);
        EXPECT_EQ(ListedFiles(w), (std::vector<std::string>{"C:\\a.avi", "C:\\b.avi", "C:\\c.avi", "C:\\d.avi"}));

        // Delete in the list removes the selection.
        SelectOnly(w, 2);
        FocusItem(w, IDC_MM_JOIN_FILES);
        w.Key(VK_DELETE);
        EXPECT_TRUE(WaitUntil([&] { return ListedFiles(w).size() == 3; }, kWaitMs));
        EXPECT_EQ(ListedFiles(w), (std::vector<std::string>{"C:\\a.avi", "C:\\b.avi", "C:\\d.avi"}));

        // Insert in the single-line destination edit opens the Add dialog.
        FocusItem(w, IDC_MM_JOIN_DESTINATION);
        w.Key(VK_INSERT);
        HWND add = nullptr;
        EXPECT_TRUE(WaitUntil(
            [&] {
                add = ::FindWindowA("#32770", "Add Source Files");
                return add && ::IsWindowVisible(add);
            },
            kWaitMs));
        ::PostMessageA(add, WM_COMMAND, IDCANCEL, 0);
        EXPECT_TRUE(WaitUntil([&] { return !::IsWindow(add); }, kWaitMs));

        // A compressor chosen and another destination, then Esc.
        const HWND video = w.Item(IDC_MM_JOIN_VIDEO_COMPRESSOR);
        ASSERT_GT(::SendMessageA(video, CB_GETCOUNT, 0, 0), 1);
        PickComboItem(w, IDC_MM_JOIN_VIDEO_COMPRESSOR, 1, false);
        char name[256] = {};
        ::SendMessageA(video, WM_GETTEXT, sizeof(name), reinterpret_cast<LPARAM>(name));
        chosenVideo = name;
        w.SetText(IDC_MM_JOIN_DESTINATION, "C:\\joined.asf");
        FocusItem(w, IDC_MM_JOIN_FILES);
        w.Key(VK_ESCAPE);
    });
    EXPECT_EQ(m_options.destinationFile, CString("C:\\joined.asf"));
    EXPECT_FALSE(m_options.videoCompressorName.IsEmpty()) << chosenVideo.GetString();
    EXPECT_TRUE(m_options.audioCompressorName.IsEmpty());
    // The initial list is the opener's and is never written.
    EXPECT_EQ(m_options.sourceFiles.GetSize(), 4);
}

TEST_F(JoinDialogTest, ACodecKnownToMisbehaveIsTakenOnlyAfterYesWhileTheWarningIsOn)
{
    const struct
    {
        const char* name;
        BOOL warn;
        int answer;
        bool taken;
    } rows[] = {
        {"warning off: no question", FALSE, 0, true},
        {"answered No", TRUE, IDNO, false},
        {"answered Yes", TRUE, IDYES, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        JoinFilesOptions options;
        options.warning = row.warn;
        UnstableEntryDlg dialog;
        HWND window = nullptr;
        bool propertiesBefore = false;
        bool propertiesAfter = false;
        int shownAfter = -2;
        std::string question;
        // Once the choice is handled: what the combo and the Properties button show; then Esc.
        const auto readAndClose = [&](int expectedEntry) {
            DriverWindow w(window);
            const HWND combo = w.Item(IDC_MM_JOIN_VIDEO_COMPRESSOR);
            WaitUntil([&] { return SelectedEntry(combo) == expectedEntry; }, kWaitMs);
            shownAfter = SelectedEntry(combo);
            propertiesAfter = w.Enabled(IDC_MM_JOIN_VIDEO_PROPERTIES);
            PostCancel(window);
        };
        const bool asked = row.warn != FALSE;
        Steps steps = {{[&](DriverWindow& w) {
                            window = w.Handle();
                            propertiesBefore = w.Enabled(IDC_MM_JOIN_VIDEO_PROPERTIES);
                            const int item = ComboItemOfEntry(w.Item(IDC_MM_JOIN_VIDEO_COMPRESSOR), dialog.entry);
                            ASSERT_GT(item, 0);
                            PickComboItem(w, IDC_MM_JOIN_VIDEO_COMPRESSOR, item, asked);
                            if (!asked)
                            {
                                readAndClose(dialog.entry);
                            }
                        },
                        "Join Files"}};
        if (asked)
        {
            steps.push_back({[&](DriverWindow& w) {
                                 question = w.Text(kBoxText);
                                 w.Click(row.answer);
                                 WaitUntil([&] { return !::IsWindow(w.Handle()); }, kWaitMs);
                                 readAndClose(row.taken ? dialog.entry : 0);
                             },
                             ""});
        }
        Run(dialog, options, steps);
        EXPECT_EQ(question, asked ? kUnstableQuestion : "");
        EXPECT_EQ(shownAfter, row.taken ? dialog.entry : 0);
        EXPECT_EQ(options.videoCompressorName, row.taken ? dialog.entryValue : CString());
        if (!row.taken)
        {
            EXPECT_EQ(propertiesAfter, propertiesBefore);
        }
    }
}

TEST_F(JoinDialogTest, PlayRunsThePlayerOnTheChosenSourceAndOnTheDestination)
{
    ASSERT_TRUE(s_recording && s_recording->Exists());
    m_options.sourceFiles.Add("C:\\not-played.avi");
    m_options.sourceFiles.Add(Ansi(s_recording->Path()));
    m_options.destinationFile = Ansi(s_recording->Path());
    const std::string playing = "Playing - " + FileNameOf(s_recording->Path());
    HWND window = nullptr;
    std::vector<std::string> captions;
    std::vector<HWND> owners;
    // The player of each Play: its caption and owner are kept, then it is closed and `next` runs.
    const auto player = [&](std::function<void()> next) {
        return [&, next](DriverWindow& w) {
            WaitUntil([&] { return w.Caption() == playing; }, kWaitMs);
            captions.push_back(w.Caption());
            owners.push_back(::GetWindow(w.Handle(), GW_OWNER));
            w.Close();
            WaitUntil([&] { return !::IsWindow(w.Handle()); }, kWaitMs);
            next();
        };
    };
    CMMConcatenateFilesDlg dialog;
    Run(dialog, m_options,
        {{[&](DriverWindow& w) {
              window = w.Handle();
              SelectOnly(w, 1);
              w.PostClick(IDC_MM_JOIN_PLAY_SOURCE);
          },
          "Join Files"},
         {player([&] { DriverWindow(window).PostClick(IDC_MM_JOIN_PLAY_DESTINATION); }), ""},
         {player([&] { PostCancel(window); }), ""}});
    EXPECT_EQ(captions, (std::vector<std::string>{playing, playing}));
    EXPECT_EQ(owners, (std::vector<HWND>{window, window}));
}

TEST_F(JoinDialogTest, EachFailureShowsItsOwnText)
{
    TempPath notMedia(L"join-dialog-not-media.avi");
    {
        HANDLE file = CreateFileW(notMedia.Path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const std::string text(4096, 't');
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
    }
    const CString video = Ansi(kKscrEncoderMoniker);
    const CString audio = Ansi(kImaAdpcmMoniker);
    // Picks an entry the proxy does not have in a compressor combo.
    const auto pickMissingEntry = [](int combo) {
        return [combo](DriverWindow& w) {
            const HWND control = w.Item(combo);
            ::SendMessageA(control, CB_SETITEMDATA, 0, 999);
            PickComboItem(w, combo, 0, true);
        };
    };
    const auto playSource = [](DriverWindow& w) {
        SelectOnly(w, 0);
        w.PostClick(IDC_MM_JOIN_PLAY_SOURCE);
    };
    const struct
    {
        const char* name;
        std::wstring source;
        bool toolkitFails;
        // What the user does in the dialog; nothing when the dialog never shows.
        DialogDriver::Script act;
        JoinErrorText text;
        // The dialog's result when it ends by itself; 0 when it stays open.
        INT_PTR ended;
    } rows[] = {
        {"the toolkit cannot be created", L"", true, nullptr, kJoinLibraryFailedText, IDCANCEL},
        {"a missing file played", L"C:\\join-dialog-missing.avi", false, playSource, kJoinFileNotFoundText, 0},
        {"a file that is not media played", notMedia.Path(), false, playSource, kJoinCannotPlayText, 0},
        {"a video compressor that cannot be selected", L"", false, pickMissingEntry(IDC_MM_JOIN_VIDEO_COMPRESSOR),
         kJoinVideoCompressorFailedText, -1},
        {"an audio compressor that cannot be selected", L"", false, pickMissingEntry(IDC_MM_JOIN_AUDIO_COMPRESSOR),
         kJoinAudioCompressorFailedText, -1},
    };
    AttendedBoxes attended;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        JoinFilesOptions options;
        options.videoCompressorName = video;
        options.audioCompressorName = audio;
        if (!row.source.empty())
        {
            options.sourceFiles.Add(Ansi(row.source));
        }
        std::unique_ptr<FailingConvertFactory> failing(row.toolkitFails ? new FailingConvertFactory : nullptr);
        ASSERT_TRUE(!failing || failing->Registered());
        HWND window = nullptr;
        std::string text;
        int titleShortfall = -1;
        Steps steps;
        if (row.act)
        {
            steps.push_back({[&](DriverWindow& w) {
                                 window = w.Handle();
                                 row.act(w);
                             },
                             "Join Files"});
        }
        steps.push_back({[&](DriverWindow& w) {
                             text = w.Text(kBoxText);
                             titleShortfall = w.TitleShortfall();
                             w.Click(IDOK);
                             if (row.ended == 0)
                             {
                                 WaitUntil([&] { return !::IsWindow(w.Handle()); }, kWaitMs);
                                 PostCancel(window);
                             }
                         },
                         ""});
        CMMConcatenateFilesDlg dialog;
        const INT_PTR result = Run(dialog, options, steps);
        EXPECT_EQ(text, std::string(JoinErrorTexts().GetString(row.text)));
        EXPECT_EQ(titleShortfall, 0) << "the box's title lacks room";
        EXPECT_EQ(result, row.ended == 0 ? IDCANCEL : row.ended);
        // A failed selection forgets both names, so the next opening starts with none.
        const bool forgotten = row.ended == -1;
        EXPECT_EQ(options.videoCompressorName.IsEmpty(), forgotten);
        EXPECT_EQ(options.audioCompressorName.IsEmpty(), forgotten);
    }
}

TEST_F(JoinDialogTest, AnEmptyDestinationStaysEmptyAndJoinRefusesIt)
{
    ASSERT_TRUE(s_recording && s_recording->Exists());
    m_options.sourceFiles.Add(Ansi(s_recording->Path()));
    m_options.sourceFiles.Add(Ansi(s_recording->Path()));
    // What an extension alone would name: a file in the current folder.
    ::DeleteFileA(".avi");
    HWND window = nullptr;
    std::string shown = "-";
    std::string text;
    AttendedBoxes attended;
    CMMConcatenateFilesDlg dialog;
    Run(dialog, m_options,
        {{[&](DriverWindow& w) {
              window = w.Handle();
              shown = w.Text(IDC_MM_JOIN_DESTINATION);
              w.PostClick(IDC_MM_JOIN_JOIN);
          },
          "Join Files"},
         // The progress dialog, which bears the same caption, is passed over: the box is the
         // application's.
         {[&](DriverWindow& w) {
              text = w.Text(kBoxText);
              w.Click(IDOK);
              WaitUntil([&] { return !::IsWindow(w.Handle()); }, kWaitMs);
              PostCancel(window);
          },
          AfxGetApp()->GetAppName()}});
    EXPECT_EQ(shown, "");
    EXPECT_EQ(text, std::string(JoinErrorTexts().GetString(kJoinFailedText)));
    EXPECT_EQ(m_options.destinationFile, CString());
    EXPECT_EQ(::GetFileAttributesA(".avi"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(JoinDialogTest, JoinFromTheDialogJoinsARecordingWithItself)
{
    ASSERT_TRUE(s_recording && s_recording->Exists());
    TempPath destination(L"join-dialog-destination.avi");
    m_options.destinationFile = Ansi(destination.Path());
    m_options.sourceFiles.Add(Ansi(s_recording->Path()));
    m_options.sourceFiles.Add(Ansi(s_recording->Path()));

    Run([&](DriverWindow& w) {
        w.PostClick(IDC_MM_JOIN_JOIN);
        // The progress dialog disables this one while it writes; once the file is there and this
        // dialog is enabled again, the run is over and the destination closed.
        EXPECT_TRUE(WaitUntil([&] { return destination.Exists() && ::IsWindowEnabled(w.Handle()); }, 120000));
        w.Click(IDOK);
    });
    EXPECT_EQ(VideoFrames(destination.Path()), 2 * VideoFrames(s_recording->Path()));
    EXPECT_EQ(m_options.destinationFile, Ansi(destination.Path()));
}

// A WAV file: a format chunk of the bytes given, then `dataBytes` bytes of sound.
std::string WavBytes(const std::string& format, size_t dataBytes)
{
    const auto le32 = [](size_t value) {
        std::string bytes;
        for (int i = 0; i < 4; ++i)
        {
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
        return bytes;
    };
    std::string data(dataBytes, '\0');
    for (size_t i = 0; i < dataBytes; ++i)
    {
        data[i] = static_cast<char>((i * 37) & 0xFF);
    }
    const std::string chunks = "fmt " + le32(format.size()) + format + std::string(format.size() % 2, '\0') + "data" +
                               le32(data.size()) + data;
    return "RIFF" + le32(4 + chunks.size()) + "WAVE" + chunks;
}

// A WAVEFORMATEX with the fields given; `padTo` adds zero bytes up to that size.
std::string WaveFormat(unsigned tag, unsigned channels, unsigned rate, unsigned perSecond, unsigned blockAlign,
                       unsigned bits, unsigned extra = 0, size_t padTo = 0)
{
    std::string format;
    const auto put = [&format](unsigned value, int size) {
        for (int i = 0; i < size; ++i)
        {
            format += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    put(tag, 2);
    put(channels, 2);
    put(rate, 4);
    put(perSecond, 4);
    put(blockAlign, 2);
    put(bits, 2);
    put(extra, 2);
    if (format.size() < padTo)
    {
        format.resize(padTo, '\0');
    }
    return format;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

std::string FileBytes(const std::wstring& path)
{
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
    {
        return bytes;
    }
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    {
        bytes.append(buffer, read);
    }
    CloseHandle(file);
    return bytes;
}

// The size of a file, read without opening it; 0 when there is none.
uint64_t SizeOf(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
    {
        return 0;
    }
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The names of the files in the folder of a path.
std::set<std::string> FolderNames(const std::wstring& path)
{
    std::set<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW((path.substr(0, path.find_last_of(L'\\') + 1) + L"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
    {
        return names;
    }
    do
    {
        const std::wstring name = found.cFileName;
        names.insert(std::string(name.begin(), name.end()));
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

// The bytes of sound in an AVI file's sound stream, as its index names them.
uint64_t SoundBytes(const std::wstring& path)
{
    ParsedAvi avi;
    if (!ParseAviFile(path, avi))
    {
        return 0;
    }
    uint64_t bytes = 0;
    for (const ParsedStream& stream : avi.streams)
    {
        if (stream.type == Fourcc("auds"))
        {
            for (const ParsedChunkRef& chunk : stream.indexed)
            {
                bytes += chunk.size;
            }
        }
    }
    return bytes;
}

void SetLe32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}

TEST_F(JoinDialogTest, ASecondSoundThatIsDamagedOrOfAnotherFormatNeverCostsTheFileThatWasThere)
{
    // The first source: a second of 16-bit mono PCM at 8 kHz.
    const std::string goodFormat = WaveFormat(1, 1, 8000, 16000, 2, 16);
    const size_t goodData = 16000;
    TempPath good(L"join-dialog-good.wav");
    WriteFileBytes(good.Path(), WavBytes(goodFormat, goodData));
    const std::string failed = JoinErrorTexts().GetString(kJoinFailedText).GetString();
    const std::string before = "a file that was there before the join";
    // Sources whose format passes the check but whose reading fails in the run.
    std::string riffSizeOf4 = WavBytes(goodFormat, 8000);
    SetLe32(riffSizeOf4, 4, 4);
    std::string formatAfterHugeData = WavBytes(goodFormat, 8000);
    {
        // "data" of 8000 bytes claiming nearly 2 GB, then the format chunk.
        const std::string head = formatAfterHugeData.substr(0, 12);
        const std::string format = formatAfterHugeData.substr(12, 8 + goodFormat.size());
        std::string data = formatAfterHugeData.substr(12 + format.size());
        SetLe32(data, 4, 0x7FFFFF00u);
        formatAfterHugeData = head + data + format;
    }
    const std::string noData =
        std::string("RIFF") + std::string(4, '\0') + "WAVE" + "fmt " + std::string("\x12\0\0\0", 4) + goodFormat;
    std::string noDataChunk = noData;
    SetLe32(noDataChunk, 4, static_cast<uint32_t>(noData.size() - 8));
    // Two format chunks, another one before the first source's.
    std::string twoFormats = WavBytes(goodFormat, 8000);
    twoFormats.insert(12, "fmt " + std::string("\x12\0\0\0", 4) + WaveFormat(1, 1, 8000, 8000, 1, 8));
    SetLe32(twoFormats, 4, static_cast<uint32_t>(twoFormats.size() - 8));
    const struct
    {
        const char* name;
        std::string second; // the second source's bytes
        bool destinationBefore;
        std::string text;  // the box's text; empty when the join goes through without one
        size_t secondData; // the second source's bytes of sound, when the join goes through
    } rows[] = {
        {"the same format", WavBytes(goodFormat, 8000), false, "", 8000},
        {"the same format over a file that was there", WavBytes(goodFormat, 8000), true, "", 8000},
        // The same sound, with a format block that names two extra bytes.
        {"the same PCM with extra format bytes", WavBytes(WaveFormat(1, 1, 8000, 16000, 2, 16, 2, 20), 6000), false, "",
         6000},
        {"8-bit mono", WavBytes(WaveFormat(1, 1, 8000, 8000, 1, 8), 8000), false, failed, 0},
        {"0 channels and 0 bits", WavBytes(WaveFormat(1, 0, 8000, 16000, 2, 0), 8000), false, failed, 0},
        {"a rate of 0", WavBytes(WaveFormat(1, 1, 0, 16000, 2, 16), 8000), false, failed, 0},
        {"3 channels of 7 bits", WavBytes(WaveFormat(1, 3, 8000, 24000, 3, 7), 8000), false, failed, 0},
        {"8-bit mono with an extra size of 0xFFFF", WavBytes(WaveFormat(1, 1, 8000, 8000, 1, 8, 0xFFFF), 8000), false,
         failed, 0},
        {"a format of 65,536 bytes", WavBytes(WaveFormat(1, 1, 8000, 16000, 2, 16, 0, 65536), 8000), false, failed, 0},
        {"no block", WavBytes(WaveFormat(1, 1, 8000, 16000, 0, 16), 8000), false, failed, 0},
        {"no format at all", std::string("RIFF\x04\0\0\0WAVE", 12), false, failed, 0},
        {"8-bit mono over a file that was there", WavBytes(WaveFormat(1, 1, 8000, 8000, 1, 8), 8000), true, failed, 0},
        {"no data chunk over a file that was there", noDataChunk, true, failed, 0},
        {"a RIFF size of 4 over a file that was there", riffSizeOf4, true, failed, 0},
        {"a 14-byte format chunk over a file that was there", WavBytes(goodFormat.substr(0, 14), 8000), true, failed,
         0},
        {"a format after a huge data chunk over a file that was there", formatAfterHugeData, true, failed, 0},
        {"two format chunks over a file that was there", twoFormats, true, failed, 0},
    };
    AttendedBoxes attended;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        TempPath second(L"join-dialog-second.wav");
        WriteFileBytes(second.Path(), row.second);
        TempPath destination(L"join-dialog-sound.avi");
        if (row.destinationBefore)
        {
            WriteFileBytes(destination.Path(), before);
        }
        const std::set<std::string> namesBefore = FolderNames(destination.Path());
        JoinFilesOptions options;
        options.destinationFile = Ansi(destination.Path());
        options.sourceFiles.Add(Ansi(good.Path()));
        options.sourceFiles.Add(Ansi(second.Path()));
        HWND window = nullptr;
        std::string text;
        const std::string appName = AfxGetApp()->GetAppName();
        Steps steps = {{[&](DriverWindow& w) {
                            window = w.Handle();
                            w.PostClick(IDC_MM_JOIN_JOIN);
                            // The run is over once the join is in the destination's place and this
                            // dialog is enabled again, or a box tells why it is not. The file is not
                            // opened meanwhile: an open file could not be replaced.
                            const long long beforeSize =
                                row.destinationBefore ? static_cast<long long>(before.size()) : -1;
                            HWND box = nullptr;
                            const bool ended = WaitUntil(
                                [&] {
                                    box = ::FindWindowA("#32770", appName.c_str());
                                    if (box && ::IsWindowVisible(box))
                                    {
                                        return true;
                                    }
                                    box = nullptr;
                                    return destination.Size() != beforeSize && ::IsWindowEnabled(w.Handle());
                                },
                                120000);
                            if (box && row.text.empty())
                            {
                                // A box where the join should go through: its text fails the case.
                                char shown[1024] = {};
                                ::GetDlgItemTextA(box, kBoxText, shown, sizeof shown);
                                text = shown;
                                ::PostMessageA(box, WM_COMMAND, IDOK, 0);
                                WaitUntil([&] { return !::IsWindow(box); }, kWaitMs);
                            }
                            // The box is the next script's; a join that ends without one is closed
                            // here, so the case fails on its text instead of waiting for ever.
                            if (!ended || !box || row.text.empty())
                            {
                                PostCancel(window);
                            }
                        },
                        "Join Files"}};
        if (!row.text.empty())
        {
            steps.push_back({[&](DriverWindow& w) {
                                 text = w.Text(kBoxText);
                                 w.Click(IDOK);
                                 WaitUntil([&] { return !::IsWindow(w.Handle()); }, kWaitMs);
                                 PostCancel(window);
                             },
                             appName});
        }
        CMMConcatenateFilesDlg dialog;
        Run(dialog, options, steps);
        EXPECT_EQ(text, row.text);
        std::set<std::string> namesAfter = FolderNames(destination.Path());
        if (row.text.empty())
        {
            // The joined sound in the destination's place, and nothing else beside it.
            EXPECT_EQ(SoundBytes(destination.Path()), goodData + row.secondData);
            namesAfter.erase(FileNameOf(destination.Path()));
            std::set<std::string> expected = namesBefore;
            expected.erase(FileNameOf(destination.Path()));
            EXPECT_EQ(namesAfter, expected) << "a file was left beside the destination";
        }
        else
        {
            EXPECT_EQ(namesAfter, namesBefore) << "the failed join left a file or took one";
            if (row.destinationBefore)
            {
                EXPECT_TRUE(FileBytes(destination.Path()) == before) << "the file that was there was written";
            }
            else
            {
                EXPECT_FALSE(destination.Exists());
            }
        }
    }
}

// A file held open for reading while the holder lives, shared for reading only, as a Windows
// program holds a file it plays.
class HeldOpen
{
public:
    explicit HeldOpen(const std::string& path)
        : m_file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }
    ~HeldOpen()
    {
        if (m_file != INVALID_HANDLE_VALUE)
        {
            CloseHandle(m_file);
        }
    }
    HeldOpen(const HeldOpen&) = delete;
    HeldOpen& operator=(const HeldOpen&) = delete;
    bool Held() const { return m_file != INVALID_HANDLE_VALUE; }

private:
    HANDLE m_file;
};

// The system's own words for a failure of a call: what the box shows where the system gives the
// reason.
std::string SystemReason(DWORD error)
{
    return CVxHRFailedException(HRESULT_FROM_WIN32(error)).GetText();
}

TEST_F(JoinDialogTest, ADestinationTheJoinCannotUseIsRefusedWithItsReasonAndCostsNoFile)
{
    ASSERT_TRUE(s_recording && s_recording->Exists());
    const TempFolder folder("join-dialog-destinations");
    const std::string first = folder.File("first.avi");
    ASSERT_TRUE(CopyFileW(s_recording->Path().c_str(), folder.WideFile(L"first.avi").c_str(), FALSE));
    const std::string firstBefore = FileBytes(folder.WideFile(L"first.avi"));
    const std::string protectedFile = folder.File("protected.avi");
    const std::string protectedBefore = "a file the user made read-only";
    WriteFileBytes(folder.WideFile(L"protected.avi"), protectedBefore);
    const std::string heldFile = folder.File("held.avi");
    const std::string heldBefore = "a file another program holds open";
    WriteFileBytes(folder.WideFile(L"held.avi"), heldBefore);
    ASSERT_TRUE(SetFileAttributesA(protectedFile.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string unixFirst = UnixPath(first.c_str());
    ASSERT_FALSE(unixFirst.empty());
    const std::wstring smallDisk = SmallDiskFolder();
    const std::string isSource = JoinErrorTexts().GetString(kJoinDestinationIsSourceText).GetString();
    const struct
    {
        const char* name;
        std::string destination;
        std::string text;
        bool needsSmallDisk;
        // Refused before the join starts: no progress dialog shows.
        bool atOnce;
    } rows[] = {
        {"a file the user made read-only", protectedFile, SystemReason(ERROR_ACCESS_DENIED), false, true},
        {"a file another program holds open", heldFile, SystemReason(ERROR_SHARING_VIOLATION), false, true},
        {"a folder that does not exist", folder.File("missing\\joined.avi"), SystemReason(ERROR_PATH_NOT_FOUND), false,
         true},
        // Drive Z: maps the whole file system, the first recording's folder among it.
        {"the first recording through another drive", WinePath(unixFirst.c_str()), isSource, false, true},
        {"the first recording in the long-path form", "\\\\?\\" + first, isSource, false, true},
        // Only known while the join is written.
        {"a full disk", std::string(smallDisk.begin(), smallDisk.end()) + "\\joined.avi", SystemReason(ERROR_DISK_FULL),
         true, false},
    };
    const std::string appName = AfxGetApp()->GetAppName();
    AttendedBoxes attended;
    for (const auto& row : rows)
    {
        if (row.needsSmallDisk && smallDisk.empty())
        {
            continue;
        }
        SCOPED_TRACE(row.name);
        // The small disk keeps little more room than the file's headers take.
        std::unique_ptr<DiskFiller> filler(row.needsSmallDisk ? new DiskFiller(smallDisk, 16 * 1024) : nullptr);
        const HeldOpen held(heldFile);
        ASSERT_TRUE(held.Held());
        const std::set<std::string> namesBefore = FolderNames(folder.WideFile(L"first.avi"));
        const std::set<std::string> smallDiskBefore =
            smallDisk.empty() ? std::set<std::string>() : FolderNames(smallDisk + L"\\joined.avi");
        JoinFilesOptions options;
        options.destinationFile = row.destination.c_str();
        options.sourceFiles.Add(first.c_str());
        options.sourceFiles.Add(Ansi(s_recording->Path()));
        const JoinRefusal refusal = ClickJoin(options);
        EXPECT_EQ(refusal.text, row.text);
        EXPECT_EQ(refusal.caption, appName);
        EXPECT_EQ(refusal.titleShortfall, 0) << "the box's title lacks room";
        EXPECT_EQ(refusal.progressShown, row.atOnce ? 0 : 1) << "the join ran before it was refused";
        // Every file as it was, and nothing left beside them.
        EXPECT_EQ(FolderNames(folder.WideFile(L"first.avi")), namesBefore);
        EXPECT_TRUE(FileBytes(folder.WideFile(L"first.avi")) == firstBefore) << "the recording was written";
        EXPECT_TRUE(FileBytes(folder.WideFile(L"protected.avi")) == protectedBefore)
            << "the read-only file was written";
        EXPECT_TRUE(FileBytes(folder.WideFile(L"held.avi")) == heldBefore) << "the file held open was written";
        EXPECT_NE(GetFileAttributesA(protectedFile.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
        EXPECT_EQ(GetFileAttributesA(folder.File("missing").c_str()), INVALID_FILE_ATTRIBUTES);
        if (!smallDisk.empty())
        {
            EXPECT_EQ(FolderNames(smallDisk + L"\\joined.avi"), smallDiskBefore);
        }
    }
}

TEST_F(JoinDialogTest, AFileOfTheFirstRecordingsNumberOnAnotherFileSystemTakesTheJoin)
{
    ASSERT_TRUE(s_recording && s_recording->Exists());
    const std::wstring smallDisk = SmallDiskFolder();
    const std::wstring secondDisk = SecondDiskFolder();
    if (smallDisk.empty() || secondDisk.empty())
    {
        GTEST_SKIP() << "the session has no two small file systems (no mount allowed here)";
    }
    // Neither file system has a drive of its own: the system gives both the volume serial 0, and
    // numbers their files alike.
    const TempFolder recordings(std::string(secondDisk.begin(), secondDisk.end()), "join-dialog-recordings");
    const TempFolder others(std::string(smallDisk.begin(), smallDisk.end()), "join-dialog-others");
    const std::string recording = FileBytes(s_recording->Path());
    const std::string before = "a file of the first recording's number";
    ASSERT_TRUE(
        WriteFilesOfOneNumber(recordings.WideFile(L"first.avi"), recording, others.WideFile(L"joined.avi"), before));
    const std::string link = recordings.File("first again.avi");
    ASSERT_TRUE(CreateHardLinkA(link.c_str(), recordings.File("first.avi").c_str(), nullptr));
    const std::string isSource = JoinErrorTexts().GetString(kJoinDestinationIsSourceText).GetString();
    const struct
    {
        const char* name;
        std::string destination;
        // The box's text; none when the join goes through.
        std::string text;
    } rows[] = {
        {"a file of its number on another file system", others.File("joined.avi"), ""},
        {"the first recording through another hard link", link, isSource},
    };
    const std::string appName = AfxGetApp()->GetAppName();
    AttendedBoxes attended;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::wstring destination(row.destination.begin(), row.destination.end());
        const std::string destinationBefore = FileBytes(destination);
        JoinFilesOptions options;
        options.destinationFile = row.destination.c_str();
        options.sourceFiles.Add(recordings.File("first.avi").c_str());
        options.sourceFiles.Add(Ansi(s_recording->Path()));
        std::string text;
        bool ended = false;
        CMMConcatenateFilesDlg dialog;
        Run(dialog, options,
            {{[&](DriverWindow& w) {
                  w.PostClick(IDC_MM_JOIN_JOIN);
                  // The box that tells why, or the destination replaced (its size read without
                  // opening it: the join cannot replace a file held open) and this dialog enabled
                  // again once the progress dialog has gone.
                  HWND box = nullptr;
                  ended = WaitUntil(
                      [&] {
                          box = ::FindWindowA("#32770", appName.c_str());
                          return (box && ::IsWindowVisible(box)) ||
                                 (SizeOf(destination) != destinationBefore.size() && ::IsWindowEnabled(w.Handle()));
                      },
                      120000);
                  if (box && ::IsWindowVisible(box))
                  {
                      DriverWindow shown(box);
                      text = shown.Text(kBoxText);
                      shown.Click(IDOK);
                      WaitUntil([&] { return !::IsWindow(box); }, kWaitMs);
                  }
                  PostCancel(w.Handle());
              },
              "Join Files"}});
        EXPECT_TRUE(ended);
        EXPECT_EQ(text, row.text);
        EXPECT_TRUE(FileBytes(recordings.WideFile(L"first.avi")) == recording) << "the recording was written";
        if (row.text.empty())
        {
            EXPECT_EQ(VideoFrames(destination), 2 * VideoFrames(s_recording->Path()));
        }
    }
}

// A drive letter the test's prefix gains for a folder while it lives, as a drive the user adds in
// the platform's drive settings: a link named after the letter in the prefix's folder of drive
// links (where drive C:'s link is), made and removed with the host's own tools. No drive when no
// letter is free or the link does not open as a folder.
class DriveLetter
{
public:
    explicit DriveLetter(const std::string& folder)
    {
        std::string links = UnixPath("C:\\");
        const std::string target = UnixPath(folder.c_str());
        const size_t own = links.rfind("/c:");
        if (own == std::string::npos || target.empty())
        {
            return;
        }
        links.erase(own + 1);
        const DWORD taken = GetLogicalDrives();
        for (char letter = 'Y'; letter >= 'D' && m_drive.empty(); --letter)
        {
            const std::string link = links + static_cast<char>(letter - 'A' + 'a') + ":";
            // A link left by another run names a letter the system may not list yet: only a link
            // made here is taken.
            if ((taken & (1u << (letter - 'A'))) != 0 ||
                Host("(/bin/ln -s '" + target + "' '" + link + "' && echo made)") != "made\n")
            {
                continue;
            }
            const std::string drive = std::string(1, letter) + ":";
            const DWORD attributes = GetFileAttributesA((drive + "\\").c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            {
                m_drive = drive;
                m_link = link;
            }
            else
            {
                Host("/bin/rm -f '" + link + "'");
            }
        }
    }
    ~DriveLetter()
    {
        if (!m_link.empty())
        {
            Host("/bin/rm -f '" + m_link + "'");
        }
    }
    DriveLetter(const DriveLetter&) = delete;
    DriveLetter& operator=(const DriveLetter&) = delete;

    // "X:", or empty.
    const std::string& Drive() const { return m_drive; }

private:
    // What the host's command wrote.
    static std::string Host(const std::string& command)
    {
        std::string output;
        RunHostCommand(std::wstring(command.begin(), command.end()), kWaitMs, output);
        return output;
    }

    std::string m_drive;
    std::string m_link;
};

// A recording on a file system the system gives no volume serial (the second small disk), named
// through a drive letter of its folder that the prefix gains while the program runs (the system
// gives that drive no serial either), is one of the recordings whichever of the two names the
// destination or the list gives it: a join that took the two for two files would write over the
// recording it reads. Refused with the join's own text before anything is written.
TEST_F(JoinDialogTest, ARecordingNamedThroughAnotherDriveLetterOfItsFolderIsRefusedAsTheDestination)
{
    ASSERT_TRUE(s_recording && s_recording->Exists());
    const std::wstring secondDisk = SecondDiskFolder();
    if (secondDisk.empty())
    {
        GTEST_SKIP() << "the session has no second small file system (no mount allowed here)";
    }
    const TempFolder recordings(std::string(secondDisk.begin(), secondDisk.end()), "join-dialog-drive-letter");
    const std::string recording = FileBytes(s_recording->Path());
    WriteFileBytes(recordings.WideFile(L"first.avi"), recording);
    const DriveLetter drive(recordings.Path());
    ASSERT_FALSE(drive.Drive().empty()) << "no drive letter could be given to " << recordings.Path();
    const std::string throughDrive = drive.Drive() + "\\first.avi";
    ASSERT_TRUE(FileBytes(std::wstring(throughDrive.begin(), throughDrive.end())) == recording)
        << throughDrive << " is not the recording";
    const std::string isSource = JoinErrorTexts().GetString(kJoinDestinationIsSourceText).GetString();
    const struct
    {
        const char* name;
        std::string destination;
        std::string source;
    } rows[] = {
        {"the destination through the drive letter", throughDrive, recordings.File("first.avi")},
        {"the recording through the drive letter", recordings.File("first.avi"), throughDrive},
    };
    AttendedBoxes attended;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::set<std::string> namesBefore = FolderNames(recordings.WideFile(L"first.avi"));
        JoinFilesOptions options;
        options.destinationFile = row.destination.c_str();
        options.sourceFiles.Add(row.source.c_str());
        options.sourceFiles.Add(Ansi(s_recording->Path()));
        const JoinRefusal refusal = ClickJoin(options);
        EXPECT_EQ(refusal.text, isSource);
        EXPECT_EQ(refusal.progressShown, 0) << "the join ran before it was refused";
        EXPECT_TRUE(FileBytes(recordings.WideFile(L"first.avi")) == recording) << "the recording was written";
        EXPECT_EQ(FolderNames(recordings.WideFile(L"first.avi")), namesBefore);
    }
}

TEST_F(JoinDialogTest, AbortPartWayLeavesTheFileThatWasThereAsItWasAndNothingBeside)
{
    ASSERT_TRUE(s_recording && s_recording->Exists());
    TempPath destination(L"join-dialog-aborted.avi");
    const std::string before = "a file that was there before the join";
    WriteFileBytes(destination.Path(), before);
    const std::set<std::string> namesBefore = FolderNames(destination.Path());
    m_options.destinationFile = Ansi(destination.Path());
    // Enough copies that the run is still copying when Abort is clicked.
    for (int i = 0; i < 24; ++i)
    {
        m_options.sourceFiles.Add(Ansi(s_recording->Path()));
    }
    HWND window = nullptr;
    bool working = false;
    std::string text;
    const std::string appName = AfxGetApp()->GetAppName();
    AttendedBoxes attended;
    CMMConcatenateFilesDlg dialog;
    dialog.SetJoinFilesOptions(&m_options);
    DialogDriver driver;
    driver.Expect(
        [&](DriverWindow& w) {
            window = w.Handle();
            w.PostClick(IDC_MM_JOIN_JOIN);
        },
        "Join Files");
    // The progress dialog while it copies: its Abort button, as a user clicks it.
    driver.Expect(
        [&](DriverWindow& w) {
            working = w.Enabled(IDCANCEL);
            w.PostClick(IDCANCEL);
        },
        "Join Files - Working...", 120000);
    int titleShortfall = -1;
    driver.Expect(
        [&](DriverWindow& w) {
            text = w.Text(kBoxText);
            titleShortfall = w.TitleShortfall();
            w.Click(IDOK);
            WaitUntil([&] { return !::IsWindow(w.Handle()); }, kWaitMs);
            PostCancel(window);
        },
        appName, 120000);
    driver.Start();
    dialog.DoModal();
    EXPECT_EQ("", driver.Finish());
    EXPECT_TRUE(working);
    EXPECT_EQ(text, std::string(JoinErrorTexts().GetString(kJoinAbortedText)));
    EXPECT_EQ(titleShortfall, 0) << "the box's title lacks room";
    EXPECT_TRUE(FileBytes(destination.Path()) == before) << "the file that was there was written";
    EXPECT_EQ(FolderNames(destination.Path()), namesBefore) << "the aborted join left a file beside";
}

} // namespace
