// The damaged media files shared with the program's tests (vexora/tests/damaged) through the
// toolkit's own sources, as every toolkit object reading a file gets them: a file whose streams
// cannot be offered (a picture larger than its frames, an overflowing duration, no block
// alignment, times running backwards) is refused with the toolkit's "not a media file" answers,
// a file with something readable opens with it, nothing hangs, and no file is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComApartment.h"
#include "ToolkitFileSource.h"

namespace {

std::vector<char> FileBytes(const std::wstring& path)
{
    std::vector<char> bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
    {
        return bytes;
    }
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, NULL) && read > 0)
    {
        bytes.insert(bytes.end(), buffer, buffer + read);
    }
    CloseHandle(file);
    return bytes;
}

struct DamagedCase
{
    const wchar_t* name;
    HRESULT expected;
};

const DamagedCase kDamaged[] = {
    {L"huge-picture-30000x30000.avi", VFW_E_FILE_TOO_SHORT},
    {L"huge-picture-21845x65536.avi", VFW_E_FILE_TOO_SHORT},
    {L"overflowing-duration.avi", VFW_E_FILE_TOO_SHORT},
    {L"zero-block-align.avi", VFW_E_FILE_TOO_SHORT},
    {L"zero-block-align.wav", VFW_E_FILE_TOO_SHORT},
    {L"chunk-past-end.avi", VFW_E_FILE_TOO_SHORT},
    {L"backwards-times.asf", VFW_E_FILE_TOO_SHORT},
    {L"rgb16-bitfields-odd-masks.avi", VFW_E_FILE_TOO_SHORT},
    {L"screen-codec-16384x16384.avi", VFW_E_FILE_TOO_SHORT},
    {L"screen-codec-23000x23000.avi", VFW_E_FILE_TOO_SHORT},
    {L"screen-codec-16384x5462.avi", VFW_E_FILE_TOO_SHORT},
    {L"screen-codec-10923x8192.avi", VFW_E_FILE_TOO_SHORT},
    {L"screen-codec-10922x8192.asf", VFW_E_FILE_TOO_SHORT},
    // 8-bit pictures whose colour table lies outside the format block where the header places it.
    {L"palette-header-size-0xffffffff.avi", VFW_E_FILE_TOO_SHORT},
    {L"palette-header-size-0x80000000.avi", VFW_E_FILE_TOO_SHORT},
    {L"palette-header-size-0x10000000.avi", VFW_E_FILE_TOO_SHORT},
    {L"palette-header-size-65536.avi", VFW_E_FILE_TOO_SHORT},
    {L"palette-header-size-2000.avi", VFW_E_FILE_TOO_SHORT},
    {L"palette-no-table.avi", VFW_E_FILE_TOO_SHORT},
    {L"palette-short-table.avi", VFW_E_FILE_TOO_SHORT},
    {L"palette-all-used-no-table.avi", VFW_E_FILE_TOO_SHORT},
    // Readable parts: the index named 2500 times is read once, the cut file keeps what lies before
    // the cut, and of 120 stream headers those that describe a stream are offered.
    {L"opendml-repeated-index.avi", S_OK},
    {L"truncated.avi", S_OK},
    {L"huge-stream-count.avi", S_OK},
    // Valid pictures with colour masks and the run-length control.
    {L"rgb565-bitfields.avi", S_OK},
    {L"rgb565-bitfields-dib.avi", S_OK},
    {L"rgb16-bitfields-no-masks.avi", S_OK},
    {L"rgb32-bitfields.avi", S_OK},
    {L"rle8-control.avi", S_OK},
    // Valid 8-bit pictures: a V5 header with the table after it, a palette change between frames.
    {L"palette-v5-header.avi", S_OK},
    {L"palette-change.avi", S_OK},
};

TEST(DamagedMediaFiles, RefusedWithTheToolkitsAnswerAndLeftAsTheyAre)
{
    ComApartment com;
    for (const DamagedCase& c : kDamaged)
    {
        const std::wstring path = std::wstring(KOVA_DAMAGED_MEDIA_DIR) + c.name;
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        const std::vector<char> before = FileBytes(path);
        ASSERT_FALSE(before.empty());
        {
            ComPtr<IBaseFilter> source;
            EXPECT_EQ(CreateToolkitFileSource(path, source), c.expected);
            EXPECT_EQ(source.Get() != NULL, c.expected == S_OK);
        }
        EXPECT_EQ(FileBytes(path), before);
    }
}

} // namespace
