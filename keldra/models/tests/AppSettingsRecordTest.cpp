// The "Settings" archive: the bytes of the first start's values, and a load that reads all of it
// or stops where the archive ends.
#include <gtest/gtest.h>

#include <vector>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CKeldraAppSettingsRecord.h"
#include "CMemFile.h"

namespace {

std::vector<BYTE> Store(CKeldraAppSettingsRecord& record)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    record.Serialize(ar);
    ar.Close();
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

void Load(CKeldraAppSettingsRecord& record, std::vector<BYTE> bytes)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    record.Serialize(ar);
    ar.Close();
}

// The first start's values with the folders a session finds: 50 values, 217 bytes.
const BYTE kFirstStartArchive[] = {
    // the 18 flags: waiting before capture and the preview at start are off
    1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0,
    0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
    // F10; F8; Ctrl+Shift+N
    0x79, 0, 0, 0, 0x77, 0, 0, 0, 0x4E, 0, 3, 0,
    // start delay, last worklist, temporary and documents folders
    0, 0, 0, 0, 0, 7, 'C', ':', '\\', 'T', 'm', 'p', '\\', 7, 'C', ':', '\\', 'D', 'o', 'c', 's',
    // the 13 player values: 1, 1, 0, -1, -1, -1, -1, 0, 0, -2000, 0, 3, 0
    1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0xF8, 0xFF, 0xFF, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0,
    // audio replacer
    1, 0, 0, 0,
    // join destination, add-files folder, video and audio compressors, warning
    20, 'C', ':', '\\', 'D', 'o', 'c', 's', '\\', 'J', 'o', 'i', 'n', 'D', 'e', 's', 't', '.', 'a', 'v', 'i', 0, 0, 0,
    1, 0, 0, 0,
    // wizard target, source kind, desktop area
    19, 'C', ':', '\\', 'D', 'o', 'c', 's', '\\', 'C', 'a', 'p', 't', 'u', 'r', 'e', '.', 'a', 'v', 'i', 0, 0, 0, 0, 0,
    0, 0, 0};

CKeldraAppSettingsRecord FirstStart()
{
    CKeldraAppSettingsRecord record;
    record.tempFolder = "C:\\Tmp\\";
    record.documentsFolder = "C:\\Docs";
    record.joinDestination = "C:\\Docs\\JoinDest.avi";
    record.wizardTargetFile = "C:\\Docs\\Capture.avi";
    return record;
}

} // namespace

TEST(AppSettingsRecord, TheFirstStartArchiveIsByteExact)
{
    CKeldraAppSettingsRecord record = FirstStart();
    EXPECT_EQ(std::vector<BYTE>(std::begin(kFirstStartArchive), std::end(kFirstStartArchive)), Store(record));
}

TEST(AppSettingsRecord, LoadingReadsTheValuesInTheirStoredOrder)
{
    CKeldraAppSettingsRecord changed = FirstStart();
    changed.flags[CKeldraAppSettingsRecord::WarnUnstableCompressors] = 0;
    changed.flags[CKeldraAppSettingsRecord::WarnRoundToFour] = 0;
    changed.captureFrame = {'Q', 4};
    changed.startDelay = 5;
    changed.lastWorklistPath = "C:\\w.mcw";
    changed.playerValues[12] = 7;
    changed.audioReplacerValue = -3;
    changed.joinAddFilesFolder = "add";
    changed.joinVideoCompressor = "video";
    changed.joinAudioCompressor = "audio";
    changed.joinWarning = 0;
    changed.wizardSourceKind = 3;
    changed.wizardDesktopArea = 1;
    const std::vector<BYTE> stored = Store(changed);

    CKeldraAppSettingsRecord loaded;
    Load(loaded, stored);
    EXPECT_EQ(stored, Store(loaded));
    EXPECT_EQ(0, loaded.flags[CKeldraAppSettingsRecord::WarnRoundToFour]);
    EXPECT_EQ('Q', loaded.captureFrame.key);
    EXPECT_STREQ("video", loaded.joinVideoCompressor);
    EXPECT_STREQ("audio", loaded.joinAudioCompressor);
}

TEST(AppSettingsRecord, AnArchiveThatEndsEarlyKeepsWhatWasRead)
{
    CKeldraAppSettingsRecord changed = FirstStart();
    changed.startDelay = 9;
    changed.wizardSourceKind = 2;
    std::vector<BYTE> stored = Store(changed);
    stored.resize(stored.size() - 1);

    CKeldraAppSettingsRecord loaded;
    try
    {
        Load(loaded, stored);
        FAIL() << "a short archive loaded";
    }
    catch (CArchiveException* e)
    {
        EXPECT_EQ(CArchiveException::endOfFile, e->m_cause);
        e->Delete();
    }
    EXPECT_EQ(9, loaded.startDelay);
    EXPECT_EQ(2, loaded.wizardSourceKind);
    EXPECT_STREQ("C:\\Docs\\Capture.avi", loaded.wizardTargetFile);
}
