// The registry blob: the CRC before the archive bytes, a value that is refused before the model
// is touched, the exceptions that pass and the ones that become the program's; and the names of
// the store.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CFileException.h"
#include "CKeldraAppSettingsRecord.h"
#include "CKeldraEntryToSectionMap.h"
#include "CVxException.h"
#include "CVxExceptionKinds.h"
#include "CVxRegistryBlob.h"
#include "IVxSerializable.h"
#include "KeldraRegistryNames.h"

namespace {

// A model that stores and loads the settings record, counting the loads that reached it.
class SettingsModel : public IVxSerializable
{
public:
    void Serialize(CArchive& ar) override
    {
        // The count goes up before the record reads, so a load that throws part of the way still
        // counts as one that reached the model.
        if (ar.IsLoading())
        {
            ++loads;
        }
        record.Serialize(ar);
    }
    CKeldraAppSettingsRecord record;
    int loads = 0;
};

// A model that writes or reads nothing, or fails with a file exception of the framework.
class EmptyModel : public IVxSerializable
{
public:
    explicit EmptyModel(bool failWithFile = false) : m_failWithFile(failWithFile) {}
    void Serialize(CArchive&) override
    {
        ++calls;
        // The call is counted before the throw, so a test can tell a model that failed from one
        // that was not reached. The exception is allocated with new because framework exceptions
        // travel as pointers and belong to whoever catches them.
        if (m_failWithFile)
        {
            throw new CFileException(CFileException::diskFull);
        }
    }
    int calls = 0;

private:
    bool m_failWithFile;
};

// Reads the first four bytes with the lowest first, so 26 39 F4 CB gives 0xCBF43926. The vector
// must hold at least four bytes.
uint32_t Le32(const std::vector<BYTE>& bytes)
{
    // The top byte is cast before its shift because a byte of 0x80 or more, shifted by 24 as an
    // int, would run into the sign bit.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// Folds the outcome into one string, so a refusal without text is exactly "CVxException:" and a
// success is "loaded". Only CVxException is caught; an exception of another type goes on to the
// caller.
std::string ReadError(const std::vector<BYTE>& value, IVxSerializable& model)
{
    try
    {
        // An empty vector may return any pointer from data(), so the missing value is passed
        // explicitly as null with size 0.
        CVxRegistryBlob::Read(value.empty() ? nullptr : value.data(), static_cast<UINT>(value.size()), model);
    }
    catch (const CVxException& e)
    {
        return std::string("CVxException:") + e.GetText();
    }
    return "loaded";
}

} // namespace

TEST(RegistryBlob, CrcIsTheStandardOne)
{
    const char check[] = "123456789";
    // strlen leaves out the terminating zero, so the CRC runs over the nine digits alone.
    // 0xCBF43926 is the well-known check value of CRC-32 for them.
    EXPECT_EQ(0xCBF43926u, CVxRegistryBlob::Crc32(reinterpret_cast<const BYTE*>(check), std::strlen(check)));
    EXPECT_EQ(0u, CVxRegistryBlob::Crc32(nullptr, 0));
}

TEST(RegistryBlob, TheValueIsTheCrcThenTheArchive)
{
    SettingsModel model;
    model.record.lastWorklistPath = "C:\\take.mcw";
    const std::vector<BYTE> value = CVxRegistryBlob::Build(model);
    // Stops the test before begin() + 4 could step past the end of a short value.
    ASSERT_GT(value.size(), 4u);
    const std::vector<BYTE> archive(value.begin() + 4, value.end());
    EXPECT_EQ(CVxRegistryBlob::Crc32(archive.data(), archive.size()), Le32(value));

    SettingsModel loaded;
    CVxRegistryBlob::Read(value.data(), static_cast<UINT>(value.size()), loaded);
    EXPECT_EQ(1, loaded.loads);
    EXPECT_STREQ("C:\\take.mcw", loaded.record.lastWorklistPath);
    // Building again from the loaded model compares everything the record stores, including the
    // fields this test does not name.
    EXPECT_EQ(value, CVxRegistryBlob::Build(loaded));
}

TEST(RegistryBlob, AModelThatWritesNothingGivesAZeroCrc)
{
    EmptyModel model;
    const std::vector<BYTE> value = CVxRegistryBlob::Build(model);
    // The CRC of no bytes is 0, so the value is four zero bytes. That is also the shortest value
    // Read accepts, and the model is still called for it.
    EXPECT_EQ(std::vector<BYTE>(4, 0), value);
    EmptyModel loaded;
    CVxRegistryBlob::Read(value.data(), static_cast<UINT>(value.size()), loaded);
    EXPECT_EQ(1, loaded.calls);
}

TEST(RegistryBlob, ARefusedValueLeavesTheModelAsItWas)
{
    SettingsModel source;
    source.record.startDelay = 4;
    const std::vector<BYTE> good = CVxRegistryBlob::Build(source);
    struct Case
    {
        const char* name;
        std::vector<BYTE> value;
    };
    // Each value breaks one thing. Cutting the last byte keeps the old CRC in front of a shorter
    // archive, so the two no longer agree.
    std::vector<Case> cases = {
        {"missing", {}},
        {"three bytes", std::vector<BYTE>(good.begin(), good.begin() + 3)},
        {"a changed CRC byte", good},
        {"a changed archive byte", good},
        {"the last archive byte changed", good},
        {"a byte missing", std::vector<BYTE>(good.begin(), good.end() - 1)},
    };
    // The indexes follow the order of the list above. Byte 1 lies inside the CRC, byte 4 is the
    // first of the archive and back() is its last, so both ends of the checked range are covered.
    cases[2].value[1] ^= 0x01;
    cases[3].value[4] ^= 0x80;
    cases[4].value.back() ^= 0x01;
    for (const Case& c : cases)
    {
        SettingsModel model;
        // 11 differs from the 4 held in the good value, so a load that slipped through would show
        // in startDelay as well as in the count.
        model.record.startDelay = 11;
        EXPECT_EQ("CVxException:", ReadError(c.value, model)) << c.name;
        EXPECT_EQ(0, model.loads) << c.name;
        EXPECT_EQ(11, model.record.startDelay) << c.name;
    }
}

TEST(RegistryBlob, AnArchiveThatEndsEarlyPassesTheArchiveException)
{
    SettingsModel source;
    std::vector<BYTE> value = CVxRegistryBlob::Build(source);
    // Two bytes go from the end and the CRC is then computed again over what is left. Without the
    // new CRC the value would be refused before the model was called.
    value.resize(value.size() - 2);
    const uint32_t crc = CVxRegistryBlob::Crc32(value.data() + 4, value.size() - 4);
    for (int i = 0; i < 4; ++i)
    {
        // Stores the CRC lowest byte first, the order Le32 reads: i = 0 writes bits 0 to 7 and i =
        // 3 writes bits 24 to 31.
        value[i] = static_cast<BYTE>(crc >> (8 * i));
    }
    SettingsModel model;
    try
    {
        CVxRegistryBlob::Read(value.data(), static_cast<UINT>(value.size()), model);
        FAIL() << "a short archive loaded";
    }
    catch (CArchiveException* e)
    {
        EXPECT_EQ(CArchiveException::endOfFile, e->m_cause);
        // The exception came as a pointer, so the catcher has to free it.
        e->Delete();
    }
    // Unlike a refused value, this one passed the CRC check and failed while the model was
    // reading.
    EXPECT_EQ(1, model.loads);
}

TEST(RegistryBlob, AFileExceptionInsideTheModelBecomesAnEmptyProgramException)
{
    EmptyModel storing(true);
    try
    {
        CVxRegistryBlob::Build(storing);
        FAIL() << "the store went on";
    }
    catch (const CVxException& e)
    {
        EXPECT_STREQ("", e.GetText());
    }
    // Four zero bytes are a valid value with an empty archive, so Read gets past the CRC and the
    // exception comes from the model itself, as the count of one confirms.
    const std::vector<BYTE> empty(4, 0);
    EmptyModel loading(true);
    EXPECT_EQ("CVxException:", ReadError(empty, loading));
    EXPECT_EQ(1, loading.calls);
}

TEST(RegistryNames, TablesAndTheEntryMap)
{
    EXPECT_STREQ("Kova Technologies, Inc.", GetRegistryKeyName(CompanyKeyId));
    EXPECT_STREQ("Kova Scenecraft", GetRegistryKeyName(ProductKeyId));
    const char* const sections[] = {"Source",   "Worklist", "Settings",        "Drawing",
                                    "Toolbars", "Mode",     "Recent File List"};
    // The id doubles as the index into the list, so the order of the names is part of what is
    // checked.
    for (int id = 0; id < 7; ++id)
    {
        EXPECT_STREQ(sections[id], GetRegistrySectionName(id)) << id;
    }
    struct Entry
    {
        int id;
        const char* value;
        const char* section;
    };
    // Toolbars is the one section of the list above without an entry here. "File%d" is compared as
    // the unformatted pattern, before a number is put in.
    const Entry entries[] = {{SourceEntryId, "Data", "Source"},     {WorklistEntryId, "Data", "Worklist"},
                             {SettingsEntryId, "Data", "Settings"}, {DrawingEntryId, "Data", "Drawing"},
                             {ModeEntryId, "Mode", "Mode"},         {RecentFileEntryId, "File%d", "Recent File List"}};
    for (const Entry& e : entries)
    {
        EXPECT_STREQ(e.value, GetRegistryEntryName(e.id)) << e.id;
        EXPECT_STREQ(e.section, GetEntrySectionName(e.id)) << e.id;
    }
    EXPECT_THROW(GetRegistryKeyName(2), CVxInvalidArgumentException);
    // Sections run from 0 to 6, so 7 is the first id past the end.
    EXPECT_THROW(GetRegistrySectionName(7), CVxInvalidArgumentException);
    EXPECT_THROW(GetRegistryEntryName(6), CVxInvalidArgumentException);
    try
    {
        GetEntrySectionName(6);
        FAIL() << "an unknown entry has a section";
    }
    catch (const CVxInvalidArgumentException& e)
    {
        EXPECT_STREQ("", e.GetText());
    }
    const CKeldraEntrySectionPair pair = {0, 0};
    // The pointer is valid, so it is the zero in front of it that gets refused.
    EXPECT_THROW(CKeldraEntryToSectionMap(0, &pair), CVxInvalidArgumentException);
}
