// The File Information sheet over the toolkit's real media information object: a recording made
// by the capture control shows its true figures on the three pages, a WAV file shows "None" in
// every video field, a file of several sound streams shows the last one's figures, and a file the
// object cannot read ends the sheet with its HRESULT.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CMMFileInfoPropertySheet.h"
#include "CVxHRFailedException.h"
#include "ComApartment.h"
#include "DialogDriver.h"
#include "FileInfoClip.h"
#include "FileInfoResources.h"
#include "NarrowText.h"
#include "SoundStreamsAvi.h"
#include "TempPath.h"

namespace {

typedef std::map<int, std::string> FieldTexts;

const int kVideoFields[] = {IDC_MMFILEINFO_VIDEO_COMPRESSION, IDC_MMFILEINFO_FRAME_WIDTH,
                            IDC_MMFILEINFO_FRAME_HEIGHT,      IDC_MMFILEINFO_PLAY_LENGTH,
                            IDC_MMFILEINFO_FRAME_COUNT,       IDC_MMFILEINFO_FRAME_RATE,
                            IDC_MMFILEINFO_VIDEO_DATA_RATE,   IDC_MMFILEINFO_VIDEO_SAMPLE_SIZE};
const int kAudioFields[] = {IDC_MMFILEINFO_AUDIO_FORMAT, IDC_MMFILEINFO_AUDIO_DATA_RATE, IDC_MMFILEINFO_SAMPLE_RATE,
                            IDC_MMFILEINFO_AUDIO_SAMPLE_SIZE, IDC_MMFILEINFO_CHANNELS};
const int kGeneralFields[] = {IDC_MMFILEINFO_FILE_NAME, IDC_MMFILEINFO_LOCATION, IDC_MMFILEINFO_SIZE,
                              IDC_MMFILEINFO_CREATED,   IDC_MMFILEINFO_MODIFIED, IDC_MMFILEINFO_ACCESSED};

std::string Printed(const char* pattern, double value)
{
    char text[64] = "";
    std::snprintf(text, sizeof(text), pattern, value);
    return text;
}

// A local wall-clock time as the file system's time.
FILETIME LocalFileTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME local = {};
    local.wYear = year;
    local.wMonth = month;
    local.wDay = day;
    local.wHour = hour;
    local.wMinute = minute;
    local.wSecond = second;
    SYSTEMTIME universal = {};
    EXPECT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal));
    FILETIME time = {};
    EXPECT_TRUE(SystemTimeToFileTime(&universal, &time));
    return time;
}

// The creation time the file system reports, spelt out field by field in local time.
std::string ReportedCreationText(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    EXPECT_TRUE(GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data));
    FILETIME local = {};
    SYSTEMTIME t = {};
    EXPECT_TRUE(FileTimeToLocalFileTime(&data.ftCreationTime, &local));
    EXPECT_TRUE(FileTimeToSystemTime(&local, &t));
    static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    char text[128] = "";
    std::snprintf(text, sizeof(text), "%s, %s %02u, %04u %02u:%02u:%02u", kDays[t.wDayOfWeek], kMonths[t.wMonth - 1],
                  t.wDay, t.wYear, t.wHour, t.wMinute, t.wSecond);
    return text;
}

// What the sheet shows: every field of the three pages (each page made current in turn), its
// caption, and its OK and Cancel buttons. The sheet is closed with its Close button.
struct ShownSheet
{
    std::string caption;
    FieldTexts fields;
    bool okVisible = true;
    std::string cancelText;
    INT_PTR result = 0;
};

ShownSheet ShowSheet(const std::wstring& path)
{
    ShownSheet shown;
    CMMFileInfoPropertySheet sheet(Narrow(path).c_str(), nullptr);
    DialogDriver driver;
    driver.Expect([&](DriverWindow& w) {
        shown.caption = w.Caption();
        shown.okVisible = w.Visible(IDOK);
        shown.cancelText = w.Text(IDCANCEL);
        const std::vector<std::vector<int>> pages = {
            std::vector<int>(std::begin(kGeneralFields), std::end(kGeneralFields)),
            std::vector<int>(std::begin(kVideoFields), std::end(kVideoFields)),
            std::vector<int>(std::begin(kAudioFields), std::end(kAudioFields))};
        for (size_t page = 0; page < pages.size(); ++page)
        {
            ::SendMessageA(w.Handle(), PSM_SETCURSEL, page, 0);
            for (int id : pages[page])
                shown.fields[id] = w.Text(id);
        }
        w.PostClick(IDCANCEL);
    });
    driver.Start();
    shown.result = sheet.DoModal();
    EXPECT_EQ("", driver.Finish());
    return shown;
}

class FileInfoSheetTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ComApartment apartment(COINIT_APARTMENTTHREADED);
        s_clip = new TempPath(L"file-info-clip.avi");
        s_facts = new SoundClipFacts;
        ASSERT_TRUE(RecordClipWithSound(s_clip->Path(), *s_facts));
    }
    static void TearDownTestSuite()
    {
        delete s_facts;
        delete s_clip;
    }
    void SetUp() override { RegisterToolkit(); }

    static TempPath* s_clip;
    static SoundClipFacts* s_facts;
    ComApartment apartment{COINIT_APARTMENTTHREADED};
};

TempPath* FileInfoSheetTest::s_clip = nullptr;
SoundClipFacts* FileInfoSheetTest::s_facts = nullptr;

TEST_F(FileInfoSheetTest, RecordingShowsItsFiguresOnTheThreePages)
{
    ASSERT_TRUE(s_facts != nullptr && s_facts->capturedFrames > 0);
    const std::wstring& path = s_clip->Path();
    // The file system keeps no creation time set by a program everywhere: the other two times
    // are set to known ones. The access time lies ahead, so that the sheet's own read of the
    // file does not move it on a file system that updates it lazily.
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    const FILETIME modified = LocalFileTime(2022, 11, 30, 23, 59, 58);
    const FILETIME accessed = LocalFileTime(2031, 6, 15, 10, 20, 30);
    const BOOL touched = SetFileTime(file, nullptr, &accessed, &modified);
    CloseHandle(file);
    ASSERT_TRUE(touched);

    const ShownSheet shown = ShowSheet(path);
    EXPECT_EQ(IDCANCEL, shown.result);
    EXPECT_EQ("File Information", shown.caption);
    EXPECT_FALSE(shown.okVisible);
    EXPECT_EQ("Close", shown.cancelText);

    const std::string narrow = Narrow(path);
    const size_t slash = narrow.rfind('\\');
    const SoundClipFacts& facts = *s_facts;
    char bytes[32] = "";
    std::snprintf(bytes, sizeof(bytes), "%lld", s_clip->Size());
    const FieldTexts expected = {
        {IDC_MMFILEINFO_FILE_NAME, narrow.substr(slash + 1)},
        {IDC_MMFILEINFO_LOCATION, narrow.substr(0, slash)},
        {IDC_MMFILEINFO_CREATED, ReportedCreationText(path)},
        {IDC_MMFILEINFO_MODIFIED, "Wednesday, November 30, 2022 23:59:58"},
        {IDC_MMFILEINFO_ACCESSED, "Sunday, June 15, 2031"},
        {IDC_MMFILEINFO_VIDEO_COMPRESSION, "KSCR"},
        {IDC_MMFILEINFO_FRAME_WIDTH, std::to_string(facts.width) + " Pixels"},
        {IDC_MMFILEINFO_FRAME_HEIGHT, std::to_string(facts.height) + " Pixels"},
        {IDC_MMFILEINFO_PLAY_LENGTH, Printed("%g Seconds", facts.seconds)},
        {IDC_MMFILEINFO_FRAME_COUNT, std::to_string(facts.indexedFrames)},
        {IDC_MMFILEINFO_FRAME_RATE, Printed("%g Frames/Second", facts.framesPerSecond)},
        {IDC_MMFILEINFO_VIDEO_DATA_RATE, Printed("%g Kb/Second", facts.videoBitsPerSecond / 8192.0)},
        {IDC_MMFILEINFO_VIDEO_SAMPLE_SIZE, std::to_string(facts.bitsPerPixel) + " Bit"},
        {IDC_MMFILEINFO_AUDIO_DATA_RATE, Printed("%g Kb/Second", facts.audioBytesPerSecond / 1024.0)},
        {IDC_MMFILEINFO_SAMPLE_RATE, Printed("%g Khz", facts.samplesPerSecond * 0.001)},
        {IDC_MMFILEINFO_AUDIO_SAMPLE_SIZE, std::to_string(facts.bitsPerSample) + " Bit"},
        {IDC_MMFILEINFO_CHANNELS, facts.channels == 1 ? "1 (Mono)" : "2 (Stereo)"},
    };
    for (const auto& field : expected)
        EXPECT_EQ(field.second, shown.fields.at(field.first)) << "control " << field.first;
    // The size as the byte count in full, whatever its scaled part reads.
    std::string size = shown.fields.at(IDC_MMFILEINFO_SIZE);
    size.erase(std::remove(size.begin(), size.end(), ','), size.end());
    EXPECT_NE(std::string::npos, size.find(bytes)) << shown.fields.at(IDC_MMFILEINFO_SIZE);
    // The platform's sound codec names the format.
    EXPECT_NE(std::string::npos, shown.fields.at(IDC_MMFILEINFO_AUDIO_FORMAT).find("ADPCM"));
    // Every frame the capture control counted is in the file; a dropped one is an empty chunk.
    EXPECT_EQ(facts.capturedFrames, facts.framesWithData);
}

TEST_F(FileInfoSheetTest, WavFileShowsNoneInEveryVideoField)
{
    // One second of 16-bit mono PCM at 44.1 kHz.
    const uint32_t dataBytes = 88200;
    std::vector<uint8_t> wav(44 + dataBytes, 0);
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&wav[at], &v, 4); };
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&wav[at], &v, 2); };
    std::memcpy(&wav[0], "RIFF", 4);
    put32(4, static_cast<uint32_t>(wav.size() - 8));
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 1);
    put32(24, 44100);
    put32(28, 88200);
    put16(32, 2);
    put16(34, 16);
    std::memcpy(&wav[36], "data", 4);
    put32(40, dataBytes);
    TempPath path(L"file-info.wav");
    HANDLE file = CreateFileW(path.Path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, wav.data(), static_cast<DWORD>(wav.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_TRUE(wrote);

    const ShownSheet shown = ShowSheet(path.Path());
    for (int id : kVideoFields)
        EXPECT_EQ("None", shown.fields.at(id)) << "control " << id;
    const FieldTexts expected = {
        {IDC_MMFILEINFO_AUDIO_FORMAT, "PCM"},     {IDC_MMFILEINFO_AUDIO_DATA_RATE, "86.1328 Kb/Second"},
        {IDC_MMFILEINFO_SAMPLE_RATE, "44.1 Khz"}, {IDC_MMFILEINFO_AUDIO_SAMPLE_SIZE, "16 Bit"},
        {IDC_MMFILEINFO_CHANNELS, "1 (Mono)"},
    };
    for (const auto& field : expected)
        EXPECT_EQ(field.second, shown.fields.at(field.first)) << "control " << field.first;
}

TEST_F(FileInfoSheetTest, OfSeveralSoundStreamsTheLastOnesFiguresStand)
{
    TempPath path(L"file-info-sound-streams.avi");
    const std::string bytes = SoundStreamsAvi({{2, 22050, 16}, {1, 11025, 8}, {2, 44100, 16}, {1, 8000, 16}});
    HANDLE file = CreateFileW(path.Path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_TRUE(wrote);

    const ShownSheet shown = ShowSheet(path.Path());
    const FieldTexts expected = {
        {IDC_MMFILEINFO_VIDEO_COMPRESSION, "RGB"}, {IDC_MMFILEINFO_FRAME_WIDTH, "4 Pixels"},
        {IDC_MMFILEINFO_FRAME_HEIGHT, "3 Pixels"}, {IDC_MMFILEINFO_VIDEO_SAMPLE_SIZE, "24 Bit"},
        {IDC_MMFILEINFO_AUDIO_FORMAT, "PCM"},      {IDC_MMFILEINFO_AUDIO_DATA_RATE, "15.625 Kb/Second"},
        {IDC_MMFILEINFO_SAMPLE_RATE, "8 Khz"},     {IDC_MMFILEINFO_AUDIO_SAMPLE_SIZE, "16 Bit"},
        {IDC_MMFILEINFO_CHANNELS, "1 (Mono)"},
    };
    for (const auto& field : expected)
        EXPECT_EQ(field.second, shown.fields.at(field.first)) << "control " << field.first;
}

TEST_F(FileInfoSheetTest, UnreadableFileEndsTheSheetWithItsHResult)
{
    TempPath text(L"file-info-text.avi");
    HANDLE file = CreateFileW(text.Path().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, "not a media file", 16, &written, nullptr);
    CloseHandle(file);
    ASSERT_TRUE(wrote);
    TempPath missing(L"file-info-missing.avi");
    struct Case
    {
        const char* what;
        const std::wstring& path;
        HRESULT hr;
    };
    const Case cases[] = {
        {"not a media file", text.Path(), static_cast<HRESULT>(0x8004022F)}, // VFW_E_INVALID_FILE_FORMAT
        {"no file", missing.Path(), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
    };
    for (const Case& c : cases)
    {
        CMMFileInfoPropertySheet sheet(Narrow(c.path).c_str(), nullptr);
        HRESULT thrown = S_OK;
        try
        {
            sheet.DoModal();
        }
        catch (const CVxHRFailedException& e)
        {
            thrown = e.GetHResult();
        }
        EXPECT_EQ(c.hr, thrown) << c.what;
        EXPECT_EQ(nullptr, ::FindWindowA("#32770", "File Information")) << c.what;
    }
}

} // namespace
