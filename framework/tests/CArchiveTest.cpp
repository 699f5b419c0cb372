/*
 * Pins down the byte format of an archive and its behaviour at buffer and input ends, using memory
 * files. Store turns a set of writes into bytes, and Load runs a set of reads over given bytes, so
 * a test can check the format, the round trip, or both. The later tests build the archive
 * themselves to choose a 128-byte buffer. Archive errors arrive as thrown pointers, which the
 * tests read for their cause and then release with Delete.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CMemFile.h"

namespace {
typedef std::vector<unsigned char> Bytes;

Bytes Store(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        // The archive is closed before the file is measured, so data still in its buffer is
        // counted.
        ar.Close();
    }
    Bytes bytes(static_cast<size_t>(file.GetLength()));
    // Storing left the file position at the end, so it must go back before the bytes are read.
    file.SeekToBegin();
    file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}

// Runs read over an archive loading exactly the given bytes.
void Load(Bytes bytes, const std::function<void(CArchive&)>& read)
{
    // The parameter is a copy of its own, which gives the file a writable block that lives until
    // the archive and file are gone.
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
    ar.Close();
}

Bytes Concat(Bytes head, const std::string& text)
{
    head.insert(head.end(), text.begin(), text.end());
    return head;
}
} // namespace

TEST(CArchiveTest, ScalarsAreLittleEndianWithTheirNaturalWidth)
{
    Bytes bytes = Store([](CArchive& ar) {
        ar << static_cast<BYTE>(0xAB) << static_cast<WORD>(0x1234) << static_cast<int>(-2)
           << static_cast<DWORD>(0x89ABCDEF) << static_cast<LONGLONG>(0x0102030405060708LL) << 1.5f << -2.0
           << CTime(0x123456789LL);
    });
    // Multi-byte values start with the low byte: 0x1234 becomes 34 12 and -2 becomes FE FF FF FF.
    // The last row is the CTime, stored as 8 bytes although its value needs only 5.
    const Bytes expected = {0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xCD, 0xAB, 0x89, 0x08,
                            0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0xC0, 0x3F, // 1.5f
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0,                   // -2.0
                            0x89, 0x67, 0x45, 0x23, 0x01, 0x00, 0x00, 0x00};
    EXPECT_EQ(expected, bytes);
}

TEST(CArchiveTest, StringPrefixGrowsWithTheLength)
{
    struct Case
    {
        int length;
        Bytes prefix;
    };
    // The lengths sit on both sides of each change of form. Up to 254 one byte is enough; from 255
    // an FF is followed by 2 bytes; from 65534 FF FF FF is followed by 4 bytes. 65534 cannot use
    // the 2-byte form because FFFE there marks UTF-16. For 70000, which is 0x11170, the count
    // bytes are 70 11 01 00.
    const Case cases[] = {
        {0, {0x00}},
        {3, {0x03}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Case& c : cases)
    {
        std::string text(static_cast<size_t>(c.length), 'x');
        Bytes bytes = Store([&](CArchive& ar) { ar << CString(text.c_str()); });
        EXPECT_EQ(Concat(c.prefix, text), bytes) << "length " << c.length;

        CString back;
        Load(bytes, [&](CArchive& ar) { ar >> back; });
        EXPECT_EQ(c.length, back.GetLength());
        EXPECT_EQ(text, std::string(back));
    }
}

TEST(CArchiveTest, ReadsTheUtf16FormAsAnsi)
{
    // 0xFF, 0xFFFE marks UTF-16; then a 1-byte count of units.
    const Bytes short_form = {0xFF, 0xFE, 0xFF, 0x03, 'a', 0, 'b', 0, 'c', 0};
    // The marker followed by the 3-byte prefix form.
    Bytes long_form = {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01};
    // The count bytes 2C 01 mean 0x012C, or 300 units, each written as two bytes with the low one
    // first.
    for (int i = 0; i < 300; ++i)
    {
        long_form.push_back('z');
        long_form.push_back(0);
    }
    CString a, b;
    Load(short_form, [&](CArchive& ar) { ar >> a; });
    Load(long_form, [&](CArchive& ar) { ar >> b; });
    EXPECT_STREQ("abc", a);
    EXPECT_EQ(CString('z', 300), b);
}

TEST(CArchiveTest, MixedRecordsRoundTrip)
{
    const CString big('q', 70000);
    Bytes bytes = Store([&](CArchive& ar) {
        ar << CString("KOVA SCENECRAFT WORKLIST") << 7 << 0.25 << big << static_cast<BYTE>(1) << CString("")
           << CTime(-5) << 3.0f << static_cast<ULONGLONG>(0xFFFFFFFFFFFFFFFFULL);
    });
    Load(bytes, [&](CArchive& ar) {
        CString signature, loadedBig, empty;
        int number = 0;
        double fraction = 0;
        BYTE flag = 0;
        CTime when;
        float single = 0;
        ULONGLONG wide = 0;
        // The stream carries no field names or types, so the reads must follow the order and types
        // of the writes.
        ar >> signature >> number >> fraction >> loadedBig >> flag >> empty >> when >> single >> wide;
        EXPECT_STREQ("KOVA SCENECRAFT WORKLIST", signature);
        EXPECT_EQ(7, number);
        EXPECT_EQ(0.25, fraction);
        EXPECT_EQ(big, loadedBig);
        EXPECT_EQ(1, flag);
        EXPECT_TRUE(empty.IsEmpty());
        EXPECT_EQ(-5, when.GetTime());
        EXPECT_EQ(3.0f, single);
        EXPECT_EQ(0xFFFFFFFFFFFFFFFFULL, wide);
    });
}

TEST(CArchiveTest, TruncatedInputEndsWithEndOfFile)
{
    const Bytes full = Store([](CArchive& ar) { ar << 0x01020304 << CString("hello") << 2.5 << CString('w', 300); });
    // The full record takes 4 + 6 + 8 + 303 = 321 bytes, so the cuts from 0 to 320 fall within and
    // between fields, inside length prefixes too. The complete record is left out because it would
    // load without an error.
    for (size_t cut = 0; cut < full.size(); ++cut)
    {
        Bytes part(full.begin(), full.begin() + static_cast<long>(cut));
        // Starts at a value other than endOfFile, so a load that throws nothing fails the check
        // below.
        int cause = -1;
        try
        {
            Load(part, [](CArchive& ar) {
                int number;
                CString text, text2;
                double value;
                ar >> number >> text >> value >> text2;
            });
        }
        catch (CArchiveException* e)
        {
            cause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(CArchiveException::endOfFile, cause) << "cut at " << cut;
    }
}

TEST(CArchiveTest, HugeLengthPrefixWithoutTextEndsWithEndOfFile)
{
    // The 4-byte count is 0x7FFFFFFF, about 2 GB, yet two characters follow.
    const Bytes claims4GB = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'};
    // The UTF-16 marker is followed by the 4-byte form of the count, 0x10000000 units, with a
    // single unit of text behind it.
    const Bytes wideClaim = {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10, 'a', 0};
    for (const Bytes& bytes : {claims4GB, wideClaim})
    {
        int cause = -1;
        try
        {
            Load(bytes, [](CArchive& ar) {
                CString text;
                ar >> text;
            });
        }
        catch (CArchiveException* e)
        {
            cause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(CArchiveException::endOfFile, cause);
    }
}

TEST(CArchiveTest, StoringMoreThanTheBufferReachesTheFileInOrder)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store, 128);
        // The 128-byte buffer holds 32 of these 4-byte values, so 1000 of them, 4000 bytes, force
        // it to be emptied many times.
        for (int i = 0; i < 1000; ++i)
            ar << i;
        ar.Close();
    }
    ASSERT_EQ(4000u, file.GetLength());
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load, 128);
    for (int i = 0; i < 1000; ++i)
    {
        int value = -1;
        ar >> value;
        ASSERT_EQ(i, value);
    }
}

// What is left counts the archive's own buffer and the file beyond it, at every place a read
// leaves the two (the buffer is 128 bytes, the input 300).
TEST(CArchiveTest, RemainingCountsTheBufferAndTheFileBeyondIt)
{
    Bytes bytes(300, 0x11);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load, 128);
    ULONGLONG remaining = 0;
    // Asked before the first read, when the whole input must still be counted.
    ASSERT_TRUE(ar.GetRemaining(remaining));
    EXPECT_EQ(300u, remaining);
    size_t read = 0;
    // The running totals are 1, 127, 128, 228 and 300: just after the start, one byte before the
    // end of the first buffer, exactly at it, inside later data, and at the end of the input.
    for (UINT step : {1u, 126u, 1u, 100u, 72u})
    {
        unsigned char sink[128];
        read += ar.Read(sink, step);
        ASSERT_TRUE(ar.GetRemaining(remaining));
        EXPECT_EQ(300u - read, remaining) << "after " << read;
    }
    EXPECT_EQ(0u, remaining);
}
