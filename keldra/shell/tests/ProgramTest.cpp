// The program Keldra.exe itself, started as a user starts it, in the run's prefix with the
// modules registered: the association prompt of a first start, the models it stores at exit and
// finds again, a second copy, and the start-up failures of a missing toolkit or capture filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "CArchive.h"
#include "CFile.h"
#include "CKeldraAppDrawingOptionsModel.h"
#include "CKeldraMediaInfo.h"
#include "CKeldraSourceStreamModel.h"
#include "CVxRegistryBlob.h"
#include "ComApartment.h"
#include "RefPtr.h"
#include "TestAviParser.h"
#include "KeldraCaptureHelpers.h"
#include "KeldraProcess.h"
#include "KeldraProgramSteps.h"
#include "KeldraWorklistFile.h"
#include "ShellTestSupport.h"
#include "VexoraCapture.h"
#include "WaitUntil.h"
#include "WinePath.h"

#include <dde.h>

namespace {

const DWORD kStartMs = 60000;
// The CRC in front of each stored model.
const size_t kCrcSize = CVxRegistryBlob::kCrcSize;
const char* const kModelSections[] = {"Worklist", "Settings", "Drawing", "Source"};

bool HasValidCrc(const std::vector<BYTE>& value)
{
    if (value.size() < kCrcSize)
        return false;
    const uint32_t stored = value[0] | (value[1] << 8) | (value[2] << 16) | (static_cast<uint32_t>(value[3]) << 24);
    return stored ==
           CVxRegistryBlob::Crc32(value.data() + CVxRegistryBlob::kCrcSize, value.size() - CVxRegistryBlob::kCrcSize);
}

std::string ClassesText(const std::string& key)
{
    char text[1024] = "";
    DWORD size = sizeof text;
    if (::RegGetValueA(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return std::string();
    return text;
}

// A module of the run's prefix unregistered while the holder lives.
class UnregisteredModule
{
public:
    explicit UnregisteredModule(const char* path) : m_module(::LoadLibraryA(WinePath(path).c_str()))
    {
        if (Call("DllUnregisterServer") != S_OK)
            ADD_FAILURE() << "cannot unregister " << path;
    }
    ~UnregisteredModule()
    {
        Call("DllRegisterServer");
        ::FreeLibrary(m_module);
    }
    UnregisteredModule(const UnregisteredModule&) = delete;
    UnregisteredModule& operator=(const UnregisteredModule&) = delete;

private:
    HRESULT Call(const char* entry)
    {
        typedef HRESULT(STDAPICALLTYPE * Server)();
        Server server =
            m_module ? reinterpret_cast<Server>(reinterpret_cast<void*>(::GetProcAddress(m_module, entry))) : nullptr;
        return server ? server() : E_FAIL;
    }
    HMODULE m_module;
};

class ProgramTest : public KeldraProgramTest
{
};

TEST_F(ProgramTest, AFirstStartAssociatesOnYesAndARunStoresItsModelsWhichARestartKeeps)
{
    {
        KeldraProcess program;
        StartAndAnswerAssociation(program, 100, true);
        // The worklist file type with its open verb, DDE entries and icon, and the extension.
        EXPECT_TRUE(WaitUntil([] { return ClassesText(".mcw") == "Kova.Scenecraft.Worklist"; }, kStartMs));
        EXPECT_EQ("Kova Scenecraft Worklist", ClassesText("Kova.Scenecraft.Worklist"));
        EXPECT_NE(std::string::npos, ClassesText("Kova.Scenecraft.Worklist\\shell\\open\\command").find("/dde"));
        EXPECT_EQ("[open(\"%1\")]", ClassesText("Kova.Scenecraft.Worklist\\shell\\open\\ddeexec"));
        EXPECT_EQ("KOVAKELDRA", ClassesText("Kova.Scenecraft.Worklist\\shell\\open\\ddeexec\\Application"));
        EXPECT_NE(std::string::npos, ClassesText("Kova.Scenecraft.Worklist\\DefaultIcon").find(",-128"));

        // A second copy ends at once and leaves the first running.
        KeldraProcess second;
        EXPECT_EQ(0u, second.WaitForExit(kStartMs));
        EXPECT_TRUE(program.Running());

        program.Close();
        ASSERT_EQ(0u, program.WaitForExit(kStartMs)) << program.DescribeWindows();
    }
    for (const char* section : kModelSections)
    {
        SCOPED_TRACE(section);
        EXPECT_TRUE(HasValidCrc(ProgramRegistryKey::ReadValue(section, "Data")));
    }
    // The frame's bars and placement.
    EXPECT_NE(0xFFFFFFFFu, ProgramRegistryKey::ReadDword("Toolbars", "Bars", 0xFFFFFFFFu));
    EXPECT_FALSE(ProgramRegistryKey::ReadText("Settings", "Window Position").empty());
    // The drawing options of a fresh model; a stored change must survive the next run.
    RefPtr<CKeldraAppDrawingOptionsModel> drawing(new CKeldraAppDrawingOptionsModel());
    EXPECT_EQ(CVxRegistryBlob::Build(*drawing), ProgramRegistryKey::ReadValue("Drawing", "Data"));
    drawing->SetPenWidth(7);
    const std::vector<BYTE> changed = CVxRegistryBlob::Build(*drawing);
    ProgramRegistryKey::WriteValue("Drawing", "Data", changed);
    const std::vector<BYTE> source = ProgramRegistryKey::ReadValue("Source", "Data");
    {
        // The tick turned the association check off: this start asks nothing.
        KeldraProcess program;
        ASSERT_TRUE(program.WaitForInputIdle(kStartMs));
        EXPECT_EQ(nullptr, program.FindWindowOfClass("#32770"));
        program.Close();
        ASSERT_EQ(0u, program.WaitForExit(kStartMs)) << program.DescribeWindows();
    }
    EXPECT_EQ(changed, ProgramRegistryKey::ReadValue("Drawing", "Data"));
    EXPECT_EQ(source, ProgramRegistryKey::ReadValue("Source", "Data"));
}

TEST_F(ProgramTest, CorruptSettingsAndDrawingAreReplacedByDefaults)
{
    const std::vector<BYTE> corrupt = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (const char* section : kModelSections)
        ProgramRegistryKey::WriteValue(section, "Data", corrupt);
    {
        KeldraProcess program;
        StartAndAnswerAssociation(program, 101, true);
        program.Close();
        ASSERT_EQ(0u, program.WaitForExit(kStartMs)) << program.DescribeWindows();
    }
    for (const char* section : kModelSections)
    {
        SCOPED_TRACE(section);
        EXPECT_TRUE(HasValidCrc(ProgramRegistryKey::ReadValue(section, "Data")));
    }
    RefPtr<CKeldraAppDrawingOptionsModel> drawing(new CKeldraAppDrawingOptionsModel());
    EXPECT_EQ(CVxRegistryBlob::Build(*drawing), ProgramRegistryKey::ReadValue("Drawing", "Data"));

    // The source written back names a sound device (the session's first) and the default codecs.
    ComApartment com{COINIT_APARTMENTTHREADED};
    RefPtr<IVexoraCapture> control;
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(CLSID_VexoraCapture, nullptr, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                              reinterpret_cast<void**>(control.Receive())));
    ASSERT_TRUE(SelectFirstAudioCaptureDevice(control.Get())) << "the session offers no sound device";
    const std::string device = static_cast<LPCTSTR>(GetCaptureAudioDeviceName(control.Get()));
    const std::vector<BYTE> source = ProgramRegistryKey::ReadValue("Source", "Data");
    for (const std::string& name : {device, std::string(CKeldraSourceStreamModel::DefaultVideoCompressor),
                                    std::string(CKeldraSourceStreamModel::DefaultAudioCompressor)})
        EXPECT_NE(source.end(), std::search(source.begin(), source.end(), name.begin(), name.end())) << name;
}

TEST_F(ProgramTest, AMissingToolkitOrCaptureFilterEndsTheStartAndKeepsTheStoredValues)
{
    struct Case
    {
        const char* module;
        const char* text;
    };
    const Case cases[] = {
        {VEXORA_DLL_PATH, "Can't instantiate multimedia library."},
        {TORVEX_DLL_PATH, "Can't instantiate Screen capture filter."},
    };
    const std::vector<BYTE> stored = {0xDE, 0xAD, 0xBE, 0xEF, 1, 2, 3};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        for (const char* section : kModelSections)
            ProgramRegistryKey::WriteValue(section, "Data", stored);
        UnregisteredModule missing(c.module);
        KeldraProcess program(std::string(), true);
        ASSERT_TRUE(program.Started());
        HWND box = program.WaitForDialog(kStartMs);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(c.text, ControlText(box, 0xFFFF));
        PressButton(box, IDOK);
        EXPECT_NE(STILL_ACTIVE, program.WaitForExit(kStartMs)) << program.DescribeWindows();
        for (const char* section : kModelSections)
        {
            SCOPED_TRACE(section);
            EXPECT_EQ(stored, ProgramRegistryKey::ReadValue(section, "Data"));
        }
    }
}

// A DDE client window of the test: counts the acknowledgements each request gets.
class DDEClient
{
public:
    DDEClient()
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = WindowProc;
        windowClass.hInstance = ::GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "KeldraTestDDEClient";
        ::RegisterClassA(&windowClass);
        m_window = ::CreateWindowExA(0, "KeldraTestDDEClient", "", WS_OVERLAPPED, 0, 0, 1, 1, nullptr, nullptr,
                                     windowClass.hInstance, nullptr);
        ::SetWindowLongPtrA(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~DDEClient() { ::DestroyWindow(m_window); }
    DDEClient(const DDEClient&) = delete;
    DDEClient& operator=(const DDEClient&) = delete;

    // Broadcasts the initiate for the service and topic; answers come back while it is sent.
    void Initiate()
    {
        const ATOM application = ::GlobalAddAtomA("KOVAKELDRA");
        const ATOM topic = ::GlobalAddAtomA("system");
        ::SendMessageTimeoutA(HWND_BROADCAST, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(m_window),
                              MAKELPARAM(application, topic), SMTO_NORMAL, 5000, nullptr);
        ::GlobalDeleteAtom(topic);
        ::GlobalDeleteAtom(application);
    }
    // Posts the command to the server that answered and waits for its acknowledgement.
    bool Execute(const std::string& command)
    {
        HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, command.size() + 1);
        std::memcpy(::GlobalLock(memory), command.c_str(), command.size() + 1);
        ::GlobalUnlock(memory);
        const size_t before = executeAcks;
        ::PostMessageA(server, WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(m_window), reinterpret_cast<LPARAM>(memory));
        return WaitUntil([&] { return executeAcks > before; }, kStartMs, true);
    }
    void Terminate() { ::PostMessageA(server, WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(m_window), 0); }

    size_t initiateAcks = 0;
    size_t executeAcks = 0;
    HWND server = nullptr;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        DDEClient* client = reinterpret_cast<DDEClient*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
        if (client != nullptr && message == WM_DDE_ACK)
        {
            // An initiate is acknowledged by a sent message, an execute by a posted one.
            if (::InSendMessage())
            {
                ++client->initiateAcks;
                client->server = reinterpret_cast<HWND>(wParam);
                ::GlobalDeleteAtom(LOWORD(lParam));
                ::GlobalDeleteAtom(HIWORD(lParam));
            }
            else
            {
                ++client->executeAcks;
                UINT_PTR status = 0;
                UINT_PTR memory = 0;
                ::UnpackDDElParam(WM_DDE_ACK, lParam, &status, &memory);
                ::FreeDDElParam(WM_DDE_ACK, lParam);
                ::GlobalFree(reinterpret_cast<HGLOBAL>(memory));
            }
            return 0;
        }
        return ::DefWindowProcA(window, message, wParam, lParam);
    }

    HWND m_window = nullptr;
};

std::string WindowText(HWND window)
{
    char text[512] = "";
    ::GetWindowTextA(window, text, sizeof text);
    return text;
}

} // namespace

namespace {

TEST_F(ProgramTest, ASecondCopyBringsTheFirstForwardAndADDEOpenMakesTheWorklistCurrent)
{
    // A worklist file of the test, written by a first run of the program's own code path: the
    // registry's unnamed worklist is exported by the file's bytes, which are the value's after its CRC.
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string file = std::string(temp) + "KeldraDdeOpen.mcw";
    {
        KeldraProcess program;
        StartAndAnswerAssociation(program, 101, true);
        HWND frame = program.MainFrame();
        ASSERT_NE(nullptr, frame) << program.DescribeWindows();
        EXPECT_NE(std::string::npos, WindowText(frame).find("Default")) << WindowText(frame);

        // Minimised, then a second copy: the first shows itself again.
        ::ShowWindow(frame, SW_MINIMIZE);
        ASSERT_TRUE(WaitUntil([&] { return ::IsIconic(frame) != FALSE; }, kStartMs));
        KeldraProcess second;
        EXPECT_EQ(0u, second.WaitForExit(kStartMs));
        EXPECT_TRUE(WaitUntil([&] { return !::IsIconic(frame); }, kStartMs));

        program.Close();
        ASSERT_EQ(0u, program.WaitForExit(kStartMs));
    }
    const std::vector<BYTE> value = ProgramRegistryKey::ReadValue("Worklist", "Data");
    ASSERT_GT(value.size(), kCrcSize);
    {
        HANDLE handle = ::CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        ::WriteFile(handle, value.data() + kCrcSize, static_cast<DWORD>(value.size() - kCrcSize), &written, nullptr);
        ::CloseHandle(handle);
    }
    const auto isCurrentWorklist = [&] {
        // The current worklist file is the settings' last worklist and heads the recent files.
        const std::vector<BYTE> settings = ProgramRegistryKey::ReadValue("Settings", "Data");
        const bool inSettings =
            std::search(settings.begin(), settings.end(), file.begin(), file.end()) != settings.end();
        const bool recent = ProgramRegistryKey::ReadText("Recent File List", "File1") == file;
        EXPECT_EQ(inSettings, recent);
        return inSettings && recent;
    };
    {
        // A worklist file on the command line is read but does not become the current file.
        KeldraProcess program("\"" + file + "\"");
        ASSERT_TRUE(program.WaitForInputIdle(kStartMs));
        program.Close();
        ASSERT_EQ(0u, program.WaitForExit(kStartMs));
        EXPECT_FALSE(isCurrentWorklist());
    }
    {
        KeldraProcess program;
        ASSERT_TRUE(program.WaitForInputIdle(kStartMs));
        HWND frame = program.MainFrame();
        ASSERT_NE(nullptr, frame);
        ::ShowWindow(frame, SW_MINIMIZE);
        ASSERT_TRUE(WaitUntil([&] { return ::IsIconic(frame) != FALSE; }, kStartMs));

        DDEClient client;
        client.Initiate();
        // One window answers: the hidden DDE window; the frame leaves the broadcast to it.
        EXPECT_EQ(1u, client.initiateAcks);
        ASSERT_NE(nullptr, client.server);
        // Forms that are no open change nothing (the frame stays minimised), and are still
        // acknowledged.
        EXPECT_TRUE(client.Execute("[close(\"" + file + "\")]"));
        EXPECT_TRUE(client.Execute("[open(\"" + file + ")]"));
        EXPECT_TRUE(::IsIconic(frame));
        EXPECT_TRUE(client.Execute("[open(\"" + file + "\")]"));
        EXPECT_TRUE(WaitUntil([&] { return !::IsIconic(frame); }, kStartMs));
        client.Terminate();
        program.Close();
        ASSERT_EQ(0u, program.WaitForExit(kStartMs));
        EXPECT_TRUE(isCurrentWorklist());
    }
    {
        // A restart opens the last worklist again as the current one.
        KeldraProcess program;
        ASSERT_TRUE(program.WaitForInputIdle(kStartMs));
        EXPECT_EQ(nullptr, program.FindWindowOfClass("#32770"));
        program.Close();
        ASSERT_EQ(0u, program.WaitForExit(kStartMs));
        EXPECT_TRUE(isCurrentWorklist());
    }
    ::DeleteFileA(file.c_str());
}

// A recording made as a user makes it from the main window: New Video Recording names the
// target in the file dialog, Start records the desktop while the status bar counts the seconds,
// Stop (the stop hot key's command) ends it with the report, and the file holds the seconds
// recorded: those counted, and no more than the recording ran for.
TEST_F(ProgramTest, ARecordingFromTheMainWindowLastsWhatTheStatusBarCounted)
{
    const std::string target = TempFile("KeldraFrameRecording.avi");
    ::DeleteFileA(target.c_str());
    const double kSeconds = 2.0;
    double countedSeconds = 0;
    LONGLONG ranMs = 0;
    LONGLONG stoppingMs = 0;
    {
        KeldraProcess program;
        StartAndAnswerAssociation(program, 101, true);
        HWND frame = program.MainFrame();
        ASSERT_NE(nullptr, frame) << program.DescribeWindows();
        AnswerFileCommand(program, kNewVideoRecording, target);
        if (HasFatalFailure())
            return;
        // The recording runs between the start's request and the report, which shows once it
        // has ended.
        const ULONGLONG startAsked = ::GetTickCount64();
        countedSeconds = RecordFor(program, kSeconds);
        ASSERT_GE(countedSeconds, kSeconds) << program.DescribeWindows();
        const ULONGLONG stopAsked = ::GetTickCount64();
        ::PostMessageA(frame, WM_COMMAND, kCaptureStop, 0);
        HWND report = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                report = program.WaitForDialog(kStartMs);
                return report != nullptr &&
                       ControlText(report, 3001).find("KeldraFrameRecording.avi") != std::string::npos;
            },
            kStartMs))
            << program.DescribeWindows();
        const ULONGLONG reported = ::GetTickCount64();
        ranMs = static_cast<LONGLONG>(reported - startAsked);
        stoppingMs = static_cast<LONGLONG>(reported - stopAsked);
        PressButton(report, IDCANCEL);
        ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(report); }, kStartMs)) << program.DescribeWindows();
        program.Close();
        ASSERT_EQ(0u, program.WaitForExit(kStartMs)) << program.DescribeWindows();
    }
    ComApartment com{COINIT_APARTMENTTHREADED};
    LONGLONG durationMs = 0;
    int frames = 0;
    EXPECT_NO_THROW({
        RefPtr<CKeldraMediaInfo> info(new CKeldraMediaInfo);
        info->SetSourceFile(target.c_str());
        durationMs = info->GetVideoDurationMs();
        frames = info->GetVideoFrameCount();
    }) << "the recording does not read as a video";
    // The file covers at least the seconds the status bar counted before the stop's request. A
    // busy machine may handle the stop late, and the recording runs on until it does, but the
    // file holds no more than the time from the start's request to the report. Either way give
    // or take a frame's length at each end.
    EXPECT_GT(frames, 0);
    const LONGLONG frameMs = frames > 0 ? durationMs / frames : 0;
    EXPECT_GE(durationMs, static_cast<LONGLONG>(countedSeconds * 1000) - 2 * frameMs)
        << frames << " frames; " << countedSeconds << " s counted before the stop";
    EXPECT_LE(durationMs, ranMs + 2 * frameMs)
        << frames << " frames; the report showed " << ranMs << " ms after the start's request, " << stoppingMs
        << " ms after the stop's";
    ::DeleteFileA(target.c_str());
}

TEST_F(ProgramTest, ADDEOpenWhileADialogIsUpIsAcknowledgedWithoutOpening)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string file = std::string(temp) + "KeldraDdeModal.mcw";
    {
        // An empty worklist file.
        CFile out(file.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&out, CArchive::store);
        KeldraStoreWorklistHeader(ar, TRUE, 0);
    }
    // No earlier run named it.
    ProgramRegistryKey::DeleteValue("Settings", "Data");
    ProgramRegistryKey::DeleteValue("Recent File List", "File1");
    {
        KeldraProcess program;
        StartAndAnswerAssociation(program, 101, true);
        HWND frame = program.MainFrame();
        ASSERT_NE(nullptr, frame) << program.DescribeWindows();

        // About is modal: it disables the frame until it is closed.
        ::PostMessageA(frame, WM_COMMAND, 32834, 0);
        HWND about = program.WaitForDialog(kStartMs);
        ASSERT_NE(nullptr, about) << program.DescribeWindows();
        ASSERT_TRUE(WaitUntil([&] { return !::IsWindowEnabled(frame); }, kStartMs));
        DDEClient client;
        client.Initiate();
        EXPECT_EQ(1u, client.initiateAcks);
        ASSERT_NE(nullptr, client.server);
        EXPECT_TRUE(client.Execute("[open(\"" + file + "\")]"));
        PressButton(about, IDOK);
        ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(frame) != FALSE; }, kStartMs));
        client.Terminate();
        program.Close();
        ASSERT_EQ(0u, program.WaitForExit(kStartMs)) << program.DescribeWindows();
    }
    // The open never ran: the file is neither the last worklist nor a recent file.
    const std::vector<BYTE> settings = ProgramRegistryKey::ReadValue("Settings", "Data");
    EXPECT_EQ(settings.end(), std::search(settings.begin(), settings.end(), file.begin(), file.end()));
    EXPECT_NE(file, ProgramRegistryKey::ReadText("Recent File List", "File1"));
    ::DeleteFileA(file.c_str());
}

// The end of the user's session (log-off, shutdown): the system asks every window whether the
// session may end, tells them that it ends and then ends the program, so nothing of its exit runs.
// A recording running then is stopped with its file finished, and the worklist, which lives in the
// registry while it has no file, is written there first: the next start finds both.
TEST_F(ProgramTest, TheEndOfTheSessionFinishesARecordingAndKeepsTheWorklist)
{
    const std::string target = TempFile("KeldraSessionEnd.avi");
    ::DeleteFileA(target.c_str());
    ProgramRegistryKey::DeleteValue("Worklist", "Data");
    {
        KeldraProcess program;
        StartAndAnswerAssociation(program, 101, true);
        ASSERT_NE(nullptr, program.MainFrame()) << program.DescribeWindows();
        // New Video Recording lists the target in the worklist and selects it for the recording.
        AnswerFileCommand(program, kNewVideoRecording, target);
        if (HasFatalFailure())
            return;
        ASSERT_GE(RecordFor(program, 1.0), 1.0) << program.DescribeWindows();
        EXPECT_TRUE(program.EndSession(kStartMs)) << "the program refused the end of the session";
        EXPECT_NE(STILL_ACTIVE, program.WaitForExit(kStartMs));
    }
    const std::vector<BYTE> worklist = ProgramRegistryKey::ReadValue("Worklist", "Data");
    EXPECT_TRUE(HasValidCrc(worklist));
    const std::string name = "KeldraSessionEnd.avi";
    EXPECT_NE(worklist.end(), std::search(worklist.begin(), worklist.end(), name.begin(), name.end()))
        << "the worklist stored in the registry does not list the recording";

    // The headers and the indexes count every frame the file holds.
    ParsedAvi avi;
    ASSERT_TRUE(ParseAviFile(std::wstring(target.begin(), target.end()), avi));
    std::string faults;
    for (const std::string& fault : avi.faults)
        faults += fault + "; ";
    EXPECT_TRUE(avi.faults.empty()) << faults;
    const auto video = std::find_if(avi.streams.begin(), avi.streams.end(),
                                    [](const ParsedStream& stream) { return stream.type == Fourcc("vids"); });
    ASSERT_NE(avi.streams.end(), video);
    EXPECT_GT(video->walked.size(), 0u);
    EXPECT_EQ(video->walked.size(), video->length);
    EXPECT_EQ(video->walked.size(), video->indexed.size());
    EXPECT_EQ(video->walked.size(), avi.odmlTotalFrames);
    ::DeleteFileA(target.c_str());
}

// With a worklist file whose changes are not saved, the end of the session asks what a close asks:
// Yes saves the file and lets the session end; Cancel refuses it, and the program runs on with its
// changes.
TEST_F(ProgramTest, TheEndOfTheSessionAsksToSaveAChangedWorklistFile)
{
    struct Case
    {
        const char* name;
        int button;
        bool ends;
    };
    const Case cases[] = {
        {"Yes", IDYES, true},
        {"Cancel", IDCANCEL, false},
    };
    const std::string file = TempFile("KeldraSessionEnd.mcw");
    const std::string item = "KeldraSessionEndItem.avi";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts as a first start does, its settings its own.
        ProgramRegistryKey registry;
        PrepareFirstStart();
        ::DeleteFileA(file.c_str());
        KeldraProcess program;
        StartAndAnswerAssociation(program, 101, true);
        AnswerFileCommand(program, kSaveWorklistAs, file);
        AnswerFileCommand(program, kNewVideoRecording, TempFile(item.c_str()));
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(FileHolds(file, item));

        // The system's question waits for the program's own, which the test answers meanwhile.
        bool ends = false;
        std::thread session([&] { ends = program.EndSession(kStartMs); });
        HWND question = program.WaitForDialog(kStartMs);
        if (question)
            PressButton(question, c.button);
        session.join();
        ASSERT_NE(nullptr, question) << "no question whether to save the worklist";
        EXPECT_EQ(c.ends, ends);
        EXPECT_EQ(c.ends, FileHolds(file, item)) << "the worklist file";
        if (c.ends)
        {
            EXPECT_NE(STILL_ACTIVE, program.WaitForExit(kStartMs));
            continue;
        }
        // The program runs on with its main window, which takes input again.
        EXPECT_TRUE(program.Running());
        EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(program.MainFrame()) != FALSE; }, kStartMs))
            << program.DescribeWindows();
        // Its close asks again; No leaves the file as it was.
        program.Close();
        HWND again = program.WaitForDialog(kStartMs);
        ASSERT_NE(nullptr, again) << program.DescribeWindows();
        PressButton(again, IDNO);
        EXPECT_EQ(0u, program.WaitForExit(kStartMs)) << program.DescribeWindows();
        EXPECT_FALSE(FileHolds(file, item));
    }
    ::DeleteFileA(file.c_str());
}

} // namespace
