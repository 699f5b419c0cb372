#include "KeldraProgramSteps.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "WaitUntil.h"
#include "WinePath.h"

namespace {

const int kTipStartUpCheckBox = 101;
const int kTipFrame = 103;

// The first tip of the tips file shipped beside the program (a tip is a line that does not start
// with a blank), with its line end as the tip dialog keeps it.
std::string FirstTip()
{
    std::string folder = WinePath(KELDRA_EXE_PATH);
    folder.erase(folder.find_last_of('\\'));
    std::FILE* file = std::fopen((folder + "\\Help\\Kova Scenecraft-Tip of the Day.txt").c_str(), "rb");
    if (!file)
        return std::string();
    char line[1000] = "";
    std::string tip;
    while (tip.empty() && std::fgets(line, sizeof line, file))
    {
        if (line[0] != ' ' && line[0] != '\t' && line[0] != '\r' && line[0] != '\n')
            tip = line;
    }
    std::fclose(file);
    return tip;
}

// Whether the tip dialog's tip area shows the text, pixel for pixel as the dialog draws it: the
// tip font on the window colour, word-wrapped in the area right of the dialog's band.
bool ShowsTip(HWND dialog, const std::string& tip)
{
    if (tip.empty())
        return false;
    RECT frame = {};
    ::GetWindowRect(::GetDlgItem(dialog, kTipFrame), &frame);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&frame), 2);
    const RECT area = {70, 72, frame.right - 6, frame.bottom - 7};
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0)
        return false;
    POINT origin = {area.left, area.top};
    ::ClientToScreen(dialog, &origin);

    HDC screen = ::GetDC(nullptr);
    HDC shown = ::CreateCompatibleDC(screen);
    HDC expected = ::CreateCompatibleDC(screen);
    HBITMAP shownBits = ::CreateCompatibleBitmap(screen, width, height);
    HBITMAP expectedBits = ::CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ oldShown = ::SelectObject(shown, shownBits);
    HGDIOBJ oldExpected = ::SelectObject(expected, expectedBits);
    ::BitBlt(shown, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
    RECT local = {0, 0, width, height};
    HBRUSH window = ::CreateSolidBrush(::GetSysColor(COLOR_WINDOW));
    ::FillRect(expected, &local, window);
    ::DeleteObject(window);
    HFONT font = ::CreateFontA(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, "Arial");
    HGDIOBJ oldFont = ::SelectObject(expected, font);
    ::DrawTextA(expected, tip.c_str(), static_cast<int>(tip.size()), &local, DT_WORDBREAK | DT_END_ELLIPSIS);
    ::SelectObject(expected, oldFont);
    ::DeleteObject(font);

    bool same = true;
    for (int y = 0; y < height && same; ++y)
    {
        for (int x = 0; x < width && same; ++x)
            same = ::GetPixel(shown, x, y) == ::GetPixel(expected, x, y);
    }
    ::SelectObject(shown, oldShown);
    ::SelectObject(expected, oldExpected);
    ::DeleteObject(shownBits);
    ::DeleteObject(expectedBits);
    ::DeleteDC(shown);
    ::DeleteDC(expected);
    ::ReleaseDC(nullptr, screen);
    return same;
}

} // namespace

void KeldraProgramTest::SetUpTestSuite()
{
    RegisterShellModules();
}

void KeldraProgramTest::SetUp()
{
    PrepareFirstStart();
}

void KeldraProgramTest::TearDown()
{
    RemoveWorklistAssociation();
}

void KeldraProgramTest::PrepareFirstStart()
{
    RemoveWorklistAssociation();
    ResetScreenCaptureSettings();
    // The main window starts (no wizard), with the tip of the day of a first start.
    ProgramRegistryKey::WriteDword("Mode", "Mode", 0);
    ProgramRegistryKey::DeleteValue("Tip", "StartUp");
    ProgramRegistryKey::DeleteValue("Tip", "FilePos");
    ProgramRegistryKey::DeleteValue("Tip", "TimeStamp");
}

void KeldraProgramTest::StartAndAnswerAssociation(KeldraProcess& program, int button, bool tick)
{
    ASSERT_TRUE(program.Started());
    HWND tip = program.WaitForDialog(kProgramWaitMs);
    ASSERT_NE(nullptr, tip) << "no tip of the day";
    ASSERT_NE(nullptr, ::GetDlgItem(tip, kTipStartUpCheckBox)) << program.DescribeWindows();
    EXPECT_TRUE(WaitUntil([&] { return ShowsTip(tip, FirstTip()); }, kProgramWaitMs))
        << "the first tip of the shipped tips file is not shown";
    ::SendMessageA(::GetDlgItem(tip, kTipStartUpCheckBox), BM_SETCHECK, BST_UNCHECKED, 0);
    PressButton(tip, IDOK);
    // The press is posted: a box found before the tip is gone would be the tip again.
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(tip); }, kProgramWaitMs)) << program.DescribeWindows();
    HWND prompt = nullptr;
    WaitUntil(
        [&] {
            prompt = program.WaitForDialog(kProgramWaitMs);
            return (prompt && ::GetDlgItem(prompt, 1024)) || !program.Running();
        },
        kProgramWaitMs);
    ASSERT_NE(nullptr, prompt) << "no association prompt";
    ASSERT_NE(nullptr, ::GetDlgItem(prompt, 1024)) << "not the prompt with a check box";
    if (tick)
        TickCheckBox(prompt, 1024);
    PressButton(prompt, button);
    // Likewise, the next box a test waits for must not be the prompt on its way out.
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(prompt); }, kProgramWaitMs)) << program.DescribeWindows();
    ASSERT_TRUE(program.WaitForInputIdle(kProgramWaitMs));
}

void KeldraProgramTest::AnswerFileCommand(KeldraProcess& program, int command, const std::string& path)
{
    ::PostMessageA(program.MainFrame(), WM_COMMAND, command, 0);
    HWND files = program.WaitForDialog(kProgramWaitMs);
    ASSERT_NE(nullptr, files) << program.DescribeWindows();
    HWND name = FileNameBox(files);
    ASSERT_NE(nullptr, name) << "no file name box: " << program.DescribeWindows();
    ::SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    PressButton(files, IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(files); }, kProgramWaitMs)) << program.DescribeWindows();
}

double KeldraProgramTest::RecordFor(KeldraProcess& program, double seconds)
{
    HWND frame = program.MainFrame();
    HWND status = ::FindWindowExA(frame, nullptr, "msctls_statusbar32", nullptr);
    ::PostMessageA(frame, WM_COMMAND, kCaptureStart, 0);
    double elapsed = 0;
    WaitUntil(
        [&] {
            const std::string text = program.StatusPaneText(status, 2);
            if (text.rfind("Elapse: ", 0) == 0)
                elapsed = std::atof(text.c_str() + 8);
            return elapsed >= seconds || !program.Running();
        },
        kProgramWaitMs);
    return elapsed;
}

std::string TempFile(const char* name)
{
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    return std::string(temp) + name;
}

bool FileHolds(const std::string& path, const std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::vector<char> bytes;
    char block[4096];
    size_t read = 0;
    while ((read = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.insert(bytes.end(), block, block + read);
    std::fclose(file);
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}
