// The registry store on the prefix's registry: the value a save leaves is the CRC followed by the
// archive, a load reads it back, and a damaged or missing value is refused before the model is
// touched. The prefix is shared by every test program of a run: each case starts without the
// keys it uses and removes them when it ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CArchive.h"
#include "CFile.h"
#include "CKeldraAppSettingsModel.h"
#include "CKeldraProjectModel.h"
#include "CMemFile.h"
#include "CVxException.h"
#include "CVxRegistryBlob.h"
#include "CWinApp.h"
#include "KeldraRegistryNames.h"
#include "KeldraRegistryStore.h"
#include "ModelTestSupport.h"
#include "RefPtr.h"
#include "TestErrorBoxes.h"

namespace {

// Both paths are relative to HKEY_CURRENT_USER. They have to spell the names GetRegistryKeyName
// returns, or the fixture would inspect and delete other keys than the ones the store uses. The
// product key lies under the company key, so deleting the company tree takes both.
const char kCompanyKey[] = "Software\\Kova Technologies, Inc.";
const char kProductKey[] = "Software\\Kova Technologies, Inc.\\Kova Scenecraft";

// Gives the archive bytes of a model without the registry. The tests use them as the expected
// content of a value and as a snapshot for comparing two models.
std::vector<BYTE> Store(CKeldraAppSettingsModel& model)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    model.Serialize(ar);
    // Closing flushes what the archive still buffers. The length taken from the file before this
    // could be too small.
    ar.Close();
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    // Writing leaves the position at the end, where a read would return nothing.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

bool KeyExists(const char* path)
{
    HKEY key = nullptr;
    // A key that cannot be opened for reading counts as absent, whatever the reason.
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
    {
        return false;
    }
    ::RegCloseKey(key);
    return true;
}

// Points the application object at the store's keys for one test and puts back its old names
// afterwards. It also notes which keys were there before, so that cleaning up removes only the
// keys a test may have created and the two sections the tests use.
class RegistryStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearErrorBoxes();
        CWinApp* app = AfxGetApp();
        ASSERT_NE(nullptr, app);
        // The application object outlives the test, so its names are kept before they are
        // replaced.
        m_oldRegistryKey = app->GetRegistryKey();
        m_oldProfileName = app->GetProfileName();
        app->SetRegistryKey(GetRegistryKeyName(CompanyKeyId));
        app->SetProfileName(GetRegistryKeyName(ProductKeyId));
        // This has to be noted before a test saves anything, because a save creates the missing
        // keys and they would then look as if they had been there before.
        m_companyExisted = KeyExists(kCompanyKey);
        m_productExisted = KeyExists(kProductKey);
        DeleteSections();
    }
    void TearDown() override
    {
        DeleteSections();
        // With no company key before the test, its whole tree goes, product included. If only the
        // product key was new, that alone goes. If both existed, nothing more than the sections is
        // removed.
        if (!m_companyExisted)
        {
            ::RegDeleteTreeA(HKEY_CURRENT_USER, kCompanyKey);
        }
        else if (!m_productExisted)
        {
            ::RegDeleteTreeA(HKEY_CURRENT_USER, kProductKey);
        }
        CWinApp* app = AfxGetApp();
        app->SetRegistryKey(m_oldRegistryKey);
        app->SetProfileName(m_oldProfileName);
    }

    static CString Section(int entryId = SettingsEntryId) { return GetEntrySectionName(entryId); }
    static CString Entry(int entryId = SettingsEntryId) { return GetRegistryEntryName(entryId); }
    static std::string SectionPath(int entryId = SettingsEntryId)
    {
        return std::string(kProductKey) + "\\" + Section(entryId).GetString();
    }
    static void DeleteSections()
    {
        // Results are ignored because a section that does not exist is the usual case here.
        for (int entryId : {SettingsEntryId, WorklistEntryId})
        {
            ::RegDeleteTreeA(HKEY_CURRENT_USER, SectionPath(entryId).c_str());
        }
    }

    // The raw value as the registry holds it; empty when there is none.
    static std::vector<BYTE> RawValue(DWORD* type = nullptr, int entryId = SettingsEntryId)
    {
        HKEY key = nullptr;
        // When the section key cannot be opened, the function returns at once and *type keeps what
        // the caller put there. When the key exists without the value, *type is set to 0.
        if (::RegOpenKeyExA(HKEY_CURRENT_USER, SectionPath(entryId).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        {
            return {};
        }
        DWORD size = 0;
        DWORD valueType = 0;
        std::vector<BYTE> bytes;
        // The first query passes no buffer and returns only the size; the second fills a vector of
        // that size.
        if (::RegQueryValueExA(key, Entry(entryId), nullptr, &valueType, nullptr, &size) == ERROR_SUCCESS)
        {
            bytes.resize(size);
            ::RegQueryValueExA(key, Entry(entryId), nullptr, &valueType, bytes.data(), &size);
        }
        ::RegCloseKey(key);
        if (type != nullptr)
        {
            *type = valueType;
        }
        return bytes;
    }

    static void WriteRawValue(const std::vector<BYTE>& bytes)
    {
        HKEY key = nullptr;
        // Creates the section if it is missing, which callers that have just deleted it depend on.
        // A failed ASSERT leaves only this function, so the calling test goes on.
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_CURRENT_USER, SectionPath().c_str(), 0, nullptr, 0,
                                                   KEY_SET_VALUE, nullptr, &key, nullptr));
        EXPECT_EQ(ERROR_SUCCESS,
                  ::RegSetValueExA(key, Entry(), 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size())));
        ::RegCloseKey(key);
    }

private:
    CString m_oldRegistryKey;
    CString m_oldProfileName;
    bool m_companyExisted = false;
    bool m_productExisted = false;
};

// The start delay of 3 and the key 'M' are read back after a load.
RefPtr<CKeldraAppSettingsModel> ChangedModel()
{
    RefPtr<CKeldraAppSettingsModel> model(new CKeldraAppSettingsModel());
    model->SetStartDelay(3);
    model->SetShowTrayIcon(FALSE);
    model->SetLastWorklistPath("C:\\takes\\today.mcw");
    model->SetCaptureFrameHotkey('M', 0x04);
    return model;
}

} // namespace

TEST_F(RegistryStoreTest, ASaveLeavesTheCrcThenTheArchive)
{
    RefPtr<CKeldraAppSettingsModel> model = ChangedModel();
    SaveToRegistry(Section(), Entry(), model.Get());

    DWORD type = 0;
    const std::vector<BYTE> raw = RawValue(&type);
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
    const std::vector<BYTE> archive = Store(*model);
    // The equal sizes make the + 4 offsets below valid, since raw then holds at least the four CRC
    // bytes.
    ASSERT_EQ(archive.size() + 4, raw.size());
    EXPECT_EQ(archive, std::vector<BYTE>(raw.begin() + 4, raw.end()));
    const uint32_t crc = CVxRegistryBlob::Crc32(archive.data(), archive.size());
    // Spells the CRC out lowest byte first: 0x11223344 would stand in the registry as 44 33 22 11.
    EXPECT_EQ(std::vector<BYTE>({static_cast<BYTE>(crc), static_cast<BYTE>(crc >> 8), static_cast<BYTE>(crc >> 16),
                                 static_cast<BYTE>(crc >> 24)}),
              std::vector<BYTE>(raw.begin(), raw.begin() + 4));

    RefPtr<CKeldraAppSettingsModel> loaded(new CKeldraAppSettingsModel());
    LoadFromRegistry(Section(), Entry(), loaded.Get());
    // Equal archives cover everything the model stores; the two getters then confirm that the
    // loaded values are the changed ones.
    EXPECT_EQ(archive, Store(*loaded));
    EXPECT_EQ(3, loaded->GetStartDelay());
    EXPECT_EQ('M', loaded->GetCaptureFrameHotkeyKey());
}

TEST_F(RegistryStoreTest, ADamagedOrMissingValueLeavesTheModelAsItWas)
{
    RefPtr<CKeldraAppSettingsModel> source = ChangedModel();
    SaveToRegistry(Section(), Entry(), source.Get());
    const std::vector<BYTE> good = RawValue();
    // More than eight bytes guarantee that the middle byte changed below lies past the CRC: with
    // nine bytes, 9 / 2 is 4, the first byte of the archive.
    ASSERT_GT(good.size(), 8u);
    struct Case
    {
        const char* name;
        std::vector<BYTE> value; // empty: no value at all
    };
    std::vector<Case> cases = {
        {"missing", {}},
        {"three bytes", std::vector<BYTE>(good.begin(), good.begin() + 3)},
        {"a changed CRC byte", good},
        {"a changed archive byte", good},
    };
    cases[2].value[0] ^= 0xFF;
    cases[3].value[good.size() / 2] ^= 0x01;
    for (const Case& c : cases)
    {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, SectionPath().c_str());
        // For the missing case nothing is written after the delete, so the load finds no section
        // key at all rather than a key without the value.
        if (!c.value.empty())
        {
            WriteRawValue(c.value);
        }
        RefPtr<CKeldraAppSettingsModel> model(new CKeldraAppSettingsModel());
        // The snapshot is taken from a fresh model before the load, so any field a refused value
        // altered would make the later comparison fail.
        const std::vector<BYTE> before = Store(*model);
        try
        {
            LoadFromRegistry(Section(), Entry(), model.Get());
            // ADD_FAILURE records the failure and lets the loop go on to the remaining cases,
            // where FAIL would leave the test.
            ADD_FAILURE() << c.name << " loaded";
        }
        catch (const CVxException& e)
        {
            EXPECT_STREQ("", e.GetText()) << c.name;
        }
        EXPECT_EQ(before, Store(*model)) << c.name;
    }
}

TEST_F(RegistryStoreTest, ARefusedWriteIsIgnored)
{
    // A key name longer than the registry takes: the write fails and the save says nothing.
    const CString tooLong(std::string(300, 'k').c_str());
    RefPtr<CKeldraAppSettingsModel> model = ChangedModel();
    // Saving and loading treat the same bad name differently: the save swallows the failure, while
    // the load reports it as an exception. A caller therefore cannot learn from SaveToRegistry
    // whether the value was stored.
    EXPECT_NO_THROW(SaveToRegistry(tooLong, Entry(), model.Get()));
    EXPECT_THROW(LoadFromRegistry(tooLong, Entry(), model.Get()), CVxException);
}

TEST_F(RegistryStoreTest, TheWorklistValueHoldsTheWorklistFilesBytes)
{
    // Declared ahead of both models that take it by reference, so it is destroyed after their
    // pointers.
    TestServices services;
    RefPtr<CKeldraProjectModel> worklist(new CKeldraProjectModel(services));
    worklist->AddFile("C:\\takes", "one.avi");
    worklist->AddFile("C:\\takes\\later", "two.avi");

    char folder[MAX_PATH] = "";
    ASSERT_NE(0u, ::GetTempPathA(MAX_PATH, folder));
    char path[MAX_PATH] = "";
    // With 0 as the number, the call picks an unused name and creates an empty file, which the
    // archive then overwrites and the test has to delete.
    ASSERT_NE(0u, ::GetTempFileNameA(folder, "mcw", 0, path));
    {
        // The inner block closes the file before it is opened again for reading, so all its bytes
        // are there to be measured.
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        worklist->Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> fileBytes;
    {
        // This block closes the file too, because the delete that follows would fail on one still
        // open here.
        CFile file(path, CFile::modeRead);
        fileBytes.resize(static_cast<size_t>(file.GetLength()));
        file.Read(fileBytes.data(), static_cast<UINT>(fileBytes.size()));
    }
    ::DeleteFileA(path);

    // Both ids are passed because Section and Entry fall back to the settings when called without
    // one.
    SaveToRegistry(Section(WorklistEntryId), Entry(WorklistEntryId), worklist.Get());
    const std::vector<BYTE> raw = RawValue(nullptr, WorklistEntryId);
    ASSERT_EQ(fileBytes.size() + 4, raw.size());
    EXPECT_EQ(fileBytes, std::vector<BYTE>(raw.begin() + 4, raw.end()));
    const uint32_t crc = CVxRegistryBlob::Crc32(fileBytes.data(), fileBytes.size());
    // Puts the CRC together from its lowest byte upward; the cast keeps a top byte of 0x80 or more
    // out of the sign bit of an int.
    EXPECT_EQ(crc, raw[0] | raw[1] << 8 | raw[2] << 16 | static_cast<uint32_t>(raw[3]) << 24);

    RefPtr<CKeldraProjectModel> loaded(new CKeldraProjectModel(services));
    LoadFromRegistry(Section(WorklistEntryId), Entry(WorklistEntryId), loaded.Get());
    // GetItem(1) needs two items, so a wrong count ends the test first. Checking the second file
    // shows that the list came back past its first item and in order.
    ASSERT_EQ(2, loaded->GetCount());
    EXPECT_STREQ("two.avi", loaded->GetItem(1)->GetFileName());
}
