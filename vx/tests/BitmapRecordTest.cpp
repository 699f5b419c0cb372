// The bitmap record's checks, portable: what a record may ask for before any pixel is read.
#include <gtest/gtest.h>

#include <vector>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CMemFile.h"
#include "VxBitmapRecord.h"

namespace {

typedef std::vector<BYTE> Bytes;

// The three values go out low byte first, four bytes apiece, so a width of 3 becomes 03 00 00 00
// and the pixels start at offset 12. count and pixelBytes are separate so that a record can
// promise more pixels than it carries.
Bytes Record(DWORD width, DWORD height, DWORD count, size_t pixelBytes)
{
    Bytes bytes;
    for (DWORD value : {width, height, count})
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
    bytes.resize(bytes.size() + pixelBytes, 0x5A);
    return bytes;
}

// The record's three values read from the bytes; -1 when accepted, else the exception's cause.
int ReadCause(Bytes bytes, VxBitmapRecord* pRecord)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    try
    {
        *pRecord = VxReadBitmapRecord(ar);
    }
    catch (CArchiveException* e)
    {
        // The cause is copied out before Delete, which may free the exception object.
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

} // namespace

TEST(BitmapRecordTest, RecordsAreCheckedAgainstTheBlockAndWhatRemains)
{
    // A row of 32767 pixels has 98301 colour bytes, padded to 98304, the next multiple of four.
    // The product, 3221127168, fits a DWORD but not a signed int.
    const DWORD kWideBlock = 98304u * 0x7FFF; // 0x7FFF rows of 0x7FFF pixels: 3 GiB
    struct Case
    {
        const char* what;
        Bytes bytes;
        int cause;
        // Compared only when the record is accepted; the zeros beside a refusal are fillers. For 3
        // x 2, the 9 colour bytes of a row are padded to 12, and two rows make 24.
        DWORD blockSize;
    } cases[] = {
        {"whole record", Record(3, 2, 24, 24), -1, 24},
        {"count below the block", Record(3, 2, 12, 12), -1, 24},
        {"empty record", Record(0, 0, 0, 0), -1, 0},
        {"empty with pixels", Record(0, 0, 4, 4), CArchiveException::badSchema, 0},
        {"count beyond the block", Record(3, 2, 25, 25), CArchiveException::badSchema, 0},
        {"block beyond 32 bits", Record(0x10000, 0x10000, 0, 0), CArchiveException::badSchema, 0},
        {"width not positive", Record(0x80000000u, 1, 0, 0), CArchiveException::badSchema, 0},
        {"pixels cut short", Record(3, 2, 24, 10), CArchiveException::endOfFile, 0},
        {"3 GiB promised by 12 bytes", Record(0x7FFF, 0x7FFF, kWideBlock, 0), CArchiveException::endOfFile, 0},
        {"3 GiB block, no pixels promised", Record(0x7FFF, 0x7FFF, 0, 0), -1, kWideBlock},
        {"values cut short", Bytes(7, 0), CArchiveException::endOfFile, 0},
    };
    for (const Case& c : cases)
    {
        VxBitmapRecord record = {0, 0, 0, 0};
        EXPECT_EQ(c.cause, ReadCause(c.bytes, &record)) << c.what;
        if (c.cause == -1)
        {
            EXPECT_EQ(c.blockSize, record.blockSize) << c.what;
        }
    }
}
