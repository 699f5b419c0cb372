// Yorrel.exe started as its own process on the prefix's registry: the worklist ProgID tree and
// the per-user Explorer entry go, and the extension's default value is emptied only when it
// names our ProgID.
#include <gtest/gtest.h>

#include <string>

#include "RegistryKeyTree.h"
#include "WinePath.h"

namespace {

const char kProgId[] = "Kova.Scenecraft.Worklist";
const char kExtension[] = ".mcw";
const char kFileExts[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.mcw";
// Only the deepest keys are listed, because creating them creates the shell, open and ddeexec
// levels above.
const char* const kProgIdTree[] = {
    "Kova.Scenecraft.Worklist\\DefaultIcon",
    "Kova.Scenecraft.Worklist\\shell\\open\\command",
    "Kova.Scenecraft.Worklist\\shell\\open\\ddeexec\\topic",
    "Kova.Scenecraft.Worklist\\shell\\open\\ddeexec\\application",
};
const char kOtherProgId[] = "KovaTests.Other.Document";

bool KeyExists(HKEY root, const char* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

void CreateKey(HKEY root, const char* path)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr)) << path;
    RegCloseKey(key);
}

// Stores exactly bytes.size() bytes and adds no terminator, so a case decides for itself whether
// the value ends in one.
void SetDefaultBytes(HKEY root, const char* path, const std::string& bytes)
{
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr));
    EXPECT_EQ(ERROR_SUCCESS, RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(bytes.data()),
                                            static_cast<DWORD>(bytes.size())));
    RegCloseKey(key);
}

// The default value's bytes up to its first terminator; "<missing>" without key or value.
std::string DefaultValue(HKEY root, const char* path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<missing>";
    // Larger than the longest value stored here, 260 bytes, so the query does not fail for lack of
    // room.
    std::string value(1024, '\0');
    DWORD size = static_cast<DWORD>(value.size());
    LONG result = RegQueryValueExA(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(&value[0]), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return "<missing>";
    value.resize(size);
    // Without a terminator find gives npos, and substr then keeps the whole value; an emptied
    // value comes back as "".
    return value.substr(0, value.find('\0'));
}

// Runs the program and answers its exit code once it has ended.
DWORD RunYorrel()
{
    // The quotes keep a path with spaces together as the program name. The string is a local,
    // since CreateProcessA takes a writable command line.
    std::string command = "\"" + WinePath(YORREL_EXE_PATH) + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    {
        ADD_FAILURE() << "Yorrel.exe did not start: " << GetLastError();
        return ~0u;
    }
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(process.hProcess, 120000));
    // Starts as a value other than 0, so a failed query cannot pass for success. After a timeout
    // the query gives STILL_ACTIVE, which is not 0 either.
    DWORD code = ~0u;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

class YorrelProgramTest : public ::testing::Test
{
protected:
    void SetUp() override { RemoveAll(); }
    void TearDown() override { RemoveAll(); }
    // Deletes the whole extension key, not just its default value, so the case without that key
    // really starts without it.
    static void RemoveAll()
    {
        RegDeleteKeyTree(HKEY_CLASSES_ROOT, kProgId);
        RegDeleteKeyTree(HKEY_CLASSES_ROOT, kOtherProgId);
        RegDeleteKeyTree(HKEY_CLASSES_ROOT, kExtension);
        RegDeleteKeyTree(HKEY_CURRENT_USER, kFileExts);
    }
};

TEST_F(YorrelProgramTest, RemovesOurAssociationOnlyAndASecondRunDoesNoHarm)
{
    struct Case
    {
        const char* name;
        bool extensionKey;
        std::string storedValue; // written without any terminator of its own
        std::string expectedValue;
    };
    // Exactly fills the 260 bytes the program reads, so its own terminator lands at index 260, in
    // the extra byte. The text is not our ProgID and must stay unchanged.
    const std::string longValue(260, 'A');
    // Adding '\0' to the ProgID stores 25 bytes, the plain form 24. Both must match, because the
    // program puts a terminator behind the bytes it read, and the comparison ignores case.
    const Case cases[] = {
        {"our ProgID", true, std::string(kProgId) + '\0', ""},
        {"our ProgID in other case", true, std::string("KOVA.scenecraft.WORKLIST") + '\0', ""},
        {"our ProgID without terminator", true, kProgId, ""},
        {"another program's ProgID", true, std::string(kOtherProgId) + '\0', kOtherProgId},
        {"260 bytes without terminator", true, longValue, longValue},
        {"no extension key", false, "", "<missing>"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RemoveAll();
        for (const char* key : kProgIdTree)
            CreateKey(HKEY_CLASSES_ROOT, key);
        // Another program's tree must outlive both runs, whatever the extension names.
        CreateKey(HKEY_CLASSES_ROOT, (std::string(kOtherProgId) + "\\shell\\open\\command").c_str());
        if (c.extensionKey)
            SetDefaultBytes(HKEY_CLASSES_ROOT, kExtension, c.storedValue);
        // The subkey means the Explorer entry cannot go in a single delete; the program has to
        // remove OpenWithList first.
        CreateKey(HKEY_CURRENT_USER, (std::string(kFileExts) + "\\OpenWithList").c_str());

        // The second run finds the ProgID tree and the Explorer entry gone and, where the value
        // was ours, an empty default value. Empty does not match the ProgID, so nothing more is
        // written, and the exit code must still be 0.
        for (int run = 1; run <= 2; ++run)
        {
            SCOPED_TRACE(run == 1 ? "first run" : "second run");
            EXPECT_EQ(0u, RunYorrel());
            EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, kProgId));
            EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kFileExts));
            // For the case without an extension key, "<missing>" also shows that the program did
            // not create one: it opens the key for reading first and returns when that fails.
            EXPECT_EQ(c.expectedValue, DefaultValue(HKEY_CLASSES_ROOT, kExtension));
            EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, (std::string(kOtherProgId) + "\\shell\\open\\command").c_str()));
        }
    }
}

} // namespace
