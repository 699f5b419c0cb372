// The program Keldra.exe itself, started as a user starts it, in the run's prefix with the
// modules registered: the association prompt of a first start, the models it stores at exit and
// finds again, a second copy, and the start-up failures of a missing toolkit or capture filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CKeldraAppDrawingOptionsModel.h"
#include "CVxRegistryBlob.h"
#include "KeldraProcess.h"
#include "ShellTestSupport.h"
#include "SmartPtr.h"
#include "WaitUntil.h"
#include "WinePath.h"

namespace {

const DWORD kStartMs = 60000;
const char* const kModelSections[] = {"Worklist", "Settings", "Drawing", "Source"};

bool HasValidCrc(const std::vector<BYTE>& value)
{
    if (value.size() < CVxRegistryBlob::kCrcSize)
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

void RemoveAssociation()
{
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, "Kova.Scenecraft.Worklist");
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, ".mcw");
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

class ProgramTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterShellModules(); }
    void SetUp() override
    {
        RemoveAssociation();
        // The main window starts (no wizard) and no tip of the day is offered.
        ProgramRegistryKey::WriteDword("Mode", "Mode", 0);
        ProgramRegistryKey::WriteDword("Tip", "StartUp", 1);
    }
    void TearDown() override { RemoveAssociation(); }

    // Starts the program, answers the association prompt of a start whose settings ask for it,
    // and waits until the program takes input.
    void StartAndAnswerAssociation(KeldraProcess& program, int button, bool tick)
    {
        ASSERT_TRUE(program.Started());
        HWND prompt = program.WaitForDialog(kStartMs);
        ASSERT_NE(nullptr, prompt) << "no association prompt";
        ASSERT_NE(nullptr, ::GetDlgItem(prompt, 1024)) << "not the prompt with a check box";
        if (tick)
            TickCheckBox(prompt, 1024);
        PressButton(prompt, button);
        ASSERT_TRUE(program.WaitForInputIdle(kStartMs));
    }

    ProgramRegistryKey m_registry;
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

        program.Quit();
        ASSERT_EQ(0u, program.WaitForExit(kStartMs)) << program.DescribeWindows();
    }
    for (const char* section : kModelSections)
    {
        SCOPED_TRACE(section);
        EXPECT_TRUE(HasValidCrc(ProgramRegistryKey::ReadValue(section, "Data")));
    }
    // The drawing options of a fresh model; a stored change must survive the next run.
    SmartPtr<CKeldraAppDrawingOptionsModel> drawing(new CKeldraAppDrawingOptionsModel());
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
        program.Quit();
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
        program.Quit();
        ASSERT_EQ(0u, program.WaitForExit(kStartMs)) << program.DescribeWindows();
    }
    for (const char* section : kModelSections)
    {
        SCOPED_TRACE(section);
        EXPECT_TRUE(HasValidCrc(ProgramRegistryKey::ReadValue(section, "Data")));
    }
    SmartPtr<CKeldraAppDrawingOptionsModel> drawing(new CKeldraAppDrawingOptionsModel());
    EXPECT_EQ(CVxRegistryBlob::Build(*drawing), ProgramRegistryKey::ReadValue("Drawing", "Data"));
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

} // namespace
