// A worklist file named on the program's command line, as Explorer's drop or a shortcut starts
// it: a whole file fills the worklist without making it the current file; a cut, empty or random
// file, or one whose count is negative or does not end the file, gets the Open command's error box
// and leaves an empty, unnamed worklist, never the items read before the damage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CArchive.h"
#include "CException.h"
#include "CFile.h"
#include "CMemFile.h"
#include "CVxException.h"
#include "CVxRegistryBlob.h"
#include "KeldraProcess.h"
#include "KeldraWorklistFile.h"
#include "ShellTestSupport.h"
#include "WaitUntil.h"

namespace {

const DWORD kStartMs = 60000;
const char* const kItems[] = {"first.avi", "second.avi", "third.avi"};

std::vector<BYTE> WorklistBytes(const std::string& folder)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        KeldraStoreWorklistHeader(ar, TRUE, static_cast<int>(sizeof kItems / sizeof kItems[0]));
        for (const char* item : kItems)
            KeldraStoreWorklistEntry(ar, folder.c_str(), item);
        ar.Close();
    }
    const UINT size = static_cast<UINT>(file.GetLength());
    BYTE* data = file.Detach();
    std::vector<BYTE> bytes(data, data + size);
    std::free(data);
    return bytes;
}

void WriteFileBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    CFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    if (!bytes.empty())
        out.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

// The names of the items of the worklist the program stored at exit (it has no file, so it goes
// to the registry); "?" when the stored value does not read.
std::vector<std::string> StoredItemNames()
{
    std::vector<BYTE> value = ProgramRegistryKey::ReadValue("Worklist", "Data");
    if (value.size() < CVxRegistryBlob::kCrcSize)
        return {"?"};
    CMemFile file(value.data() + CVxRegistryBlob::kCrcSize,
                  static_cast<UINT>(value.size() - CVxRegistryBlob::kCrcSize));
    CArchive ar(&file, CArchive::load);
    std::vector<std::string> names;
    try
    {
        const KeldraWorklistHeader header = KeldraLoadWorklistHeader(ar);
        for (int i = 0; i < header.count; ++i)
        {
            CString folder;
            CString name;
            KeldraLoadWorklistEntry(ar, folder, name);
            names.push_back(name.GetString());
        }
    }
    catch (CException* error)
    {
        error->Delete();
        names.push_back("?");
    }
    catch (const CVxException&)
    {
        names.push_back("?");
    }
    return names;
}

class CommandLineWorklistTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterShellModules(); }
    void SetUp() override
    {
        ResetScreenCaptureSettings();
        // The main window starts (no wizard), no tip of the day is offered and no association
        // is asked about: the only box a start may show is the worklist's.
        ProgramRegistryKey::WriteDword("Mode", "Mode", 0);
        ProgramRegistryKey::WriteDword("Tip", "StartUp", 1);
        char temp[MAX_PATH] = "";
        ::GetTempPathA(MAX_PATH, temp);
        m_folder = temp;
        m_file = m_folder + "KeldraCommandLine.mcw";
        {
            KeldraProcess program(std::string(), true);
            ASSERT_TRUE(program.Started());
            HWND prompt = program.WaitForDialog(kStartMs);
            ASSERT_NE(nullptr, prompt) << "no association prompt";
            TickCheckBox(prompt, 1024);
            PressButton(prompt, 101);
            ASSERT_TRUE(program.WaitForInputIdle(kStartMs));
            program.Close();
            ASSERT_EQ(0u, program.WaitForExit(kStartMs));
        }
    }
    void TearDown() override
    {
        ::DeleteFileA(m_file.c_str());
        RemoveWorklistAssociation();
    }

    ProgramRegistryKey m_registry;
    std::string m_folder;
    std::string m_file;
};

TEST_F(CommandLineWorklistTest, ABadFileGetsOpensErrorBoxAndAnEmptyUnnamedWorklist)
{
    const std::vector<BYTE> whole = WorklistBytes(m_folder);
    // Cut inside the last item's name: the first two read whole before the cut.
    const std::vector<BYTE> cut(whole.begin(), whole.end() - 4);
    std::vector<BYTE> random(300);
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<BYTE>((i * 2654435761u) >> 13);
    // The count is the 32-bit value after the signature and the flag.
    const size_t countAt = 1 + 24 + 4;
    std::vector<BYTE> negative = whole;
    negative[countAt] = negative[countAt + 1] = negative[countAt + 2] = negative[countAt + 3] = 0xFF;
    std::vector<BYTE> zeroThenItems = whole;
    zeroThenItems[countAt] = 0;
    std::vector<BYTE> trailing = whole;
    trailing.push_back('x');
    struct Case
    {
        const char* what;
        std::vector<BYTE> bytes;
        const char* box; // null: none
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"cut", cut, "Failed to load worklist", {}},
        {"empty", {}, "Failed to load worklist", {}},
        {"random", random, "Failed to load worklist", {}},
        {"a negative count", negative, "Failed to load worklist", {}},
        {"a count of 0 with items after it", zeroThenItems, "Failed to load worklist", {}},
        {"a byte after the last item", trailing, "Failed to load worklist", {}},
        {"good", whole, nullptr, {kItems[0], kItems[1], kItems[2]}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // An earlier run's worklist in the registry: a failed read must not bring it back either.
        ProgramRegistryKey::DeleteValue("Worklist", "Data");
        WriteFileBytes(m_file, c.bytes);
        KeldraProcess program("\"" + m_file + "\"", true);
        ASSERT_TRUE(program.Started());
        if (c.box)
        {
            HWND box = program.WaitForDialog(kStartMs);
            ASSERT_NE(nullptr, box) << "no error box; windows: " << program.DescribeWindows();
            EXPECT_EQ(c.box, ControlText(box, 0xFFFF));
            PressButton(box, IDOK);
            // The press is posted: a slow program still shows the box for a while, and it would be
            // taken for a second one below.
            ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(box); }, kStartMs)) << program.DescribeWindows();
        }
        ASSERT_TRUE(program.WaitForInputIdle(kStartMs));
        // The window thread answers once it reads its messages again: the start-up has ended, or it
        // has stopped in a further box, which keeps the frame disabled.
        DWORD_PTR answer = 0;
        ASSERT_NE(0, ::SendMessageTimeoutA(program.MainFrame(), WM_NULL, 0, 0, SMTO_NORMAL, kStartMs, &answer));
        EXPECT_TRUE(::IsWindowEnabled(program.MainFrame())) << program.DescribeWindows();
        EXPECT_EQ(nullptr, program.FindWindowOfClass("#32770")) << program.DescribeWindows();
        // Never the current worklist file: the frame names the unnamed worklist.
        char title[256] = "";
        ::GetWindowTextA(program.MainFrame(), title, sizeof title);
        EXPECT_EQ(std::string::npos, std::string(title).find("KeldraCommandLine")) << title;
        program.Close();
        ASSERT_EQ(0u, program.WaitForExit(kStartMs)) << program.DescribeWindows();
        EXPECT_EQ(c.items, StoredItemNames());
        EXPECT_TRUE(ProgramRegistryKey::ReadText("Recent File List", "File1").empty());
    }
}

} // namespace
