/*
 * Builds display texts from a numbered table of format strings. Sizes and rates go through
 * ScaledSize for the rounded figure and FormatThousands for the exact one. A file filter is put
 * together in steps: FormatWildcard for the first extension, FormatExtraWildcard for further ones,
 * AppendFileFilter for the entry and EndFileFilter once at the end.
 */
#include "VxFormatting.h"

#include "CVxStringDepository.h"

namespace {

// The table is built on the first call and shared from then on. Format strings must keep the
// argument types their callers pass.
const CVxStringDepository& FormatTexts()
{
    static const CVxStringDepository texts = {
        {0, "%d"},
        {1, ","},
        {2, "%.2f GB"},
        {3, "%.2f MB"},
        {4, "%.2f KB"},
        {5, "%d Bytes"},
        {6, "%.2f GBits"},
        {7, "%.2f MBits"},
        {8, "%.2f KBits"},
        {9, "%d Bits"},
        {10, " Bytes"},
        {11, " Bits"},
        {12, "/second"},
        {13, " ("},
        {14, ")"},
        {15, "%d:%d:%d.%d hours"},
        {16, "%d:%d.%d minutes"},
        {17, "%d.%d seconds"},
        {18, "%d.%d second"},
        {19, "%d.%d fps"},
        {20, "*.%s"},
        {21, ";*.%s"},
        {22, "|"},
        {23, "%s  (%s)|%s|"},
    };
    return texts;
}

CString Text(int id)
{
    return FormatTexts().GetString(id);
}

// The largest of GB, MB and KB (powers of 1024) that gives at least 1, or "" below 1 KB.
CString ScaledSize(double value, int gigaId, int megaId, int kiloId)
{
    CString text;
    if (value / 1073741824.0 >= 1)
        text.Format(Text(gigaId), value / 1073741824.0);
    else if (value / 1048576.0 >= 1)
        text.Format(Text(megaId), value / 1048576.0);
    else if (value / 1024.0 >= 1)
        text.Format(Text(kiloId), value / 1024.0);
    return text;
}

} // namespace

// The largest unit reached picks the form, and tenths are cut off, not rounded. 3723400 ms gives
// "1:2:3.4 hours", 75300 gives "1:15.3 minutes" and 1900 gives "1.9 second", as the plural starts
// at 2 seconds.
CString FormatDuration(int milliseconds)
{
    int seconds = milliseconds / 1000;
    int tenths = (milliseconds % 1000) / 100;
    int hours = seconds / 3600;
    CString text;
    if (hours >= 1)
        text.Format(Text(15), hours, (seconds % 3600) / 60, seconds % 60, tenths);
    else if (seconds / 60 >= 1)
        text.Format(Text(16), seconds / 60, seconds % 60, tenths);
    else
        text.Format(Text(seconds >= 2 ? 17 : 18), seconds, tenths);
    return text;
}

// Cuts to one decimal: 29970 gives "29.9 fps".
CString FormatFrameRate(int rate)
{
    CString text;
    text.Format(Text(19), rate / 1000, (rate % 1000) / 100);
    return text;
}

CString FormatWildcard(const CString& extension)
{
    CString text;
    // GetString passes the plain character pointer that %s needs in a variable argument list.
    text.Format(Text(20), extension.GetString());
    return text;
}

CString FormatExtraWildcard(const CString& extension)
{
    CString text;
    text.Format(Text(21), extension.GetString());
    return text;
}

// Adds the second bar that closes a filter string in the MFC form.
void EndFileFilter(CString& filter)
{
    filter += Text(22);
}

// The patterns appear twice, once to be read and once to be matched: "Text files  (*.txt)|*.txt|".
void AppendFileFilter(CString& filter, const CString& name, const CString& patterns)
{
    CString entry;
    entry.Format(Text(23), name.GetString(), patterns.GetString(), patterns.GetString());
    filter += entry;
}

CString FormatThousands(std::uint64_t value)
{
    CString result;
    // The loop below would leave 0 as an empty text.
    if (value == 0)
    {
        result.Format(Text(0), 0);
        return result;
    }
    while (value != 0)
    {
        std::uint64_t quotient = value / 1000;
        int group = static_cast<int>(value - 1000 * quotient);
        CString groupText;
        // Groups with more digits in front are padded to three, so 1005 becomes "1,005". 1234567
        // is built from the right: "567", "234,567", "1,234,567".
        groupText.Format(quotient != 0 ? "%.3d" : "%d", group);
        if (!result.IsEmpty())
            result = Text(1) + result;
        result = groupText + result;
        value = quotient;
    }
    return result;
}

// 1536 gives "1.50 KB (1,536) Bytes"; below 1 KB the exact count stands alone, as in "500 Bytes".
CString FormatByteSize(std::int64_t bytes)
{
    CString scaled = ScaledSize(static_cast<double>(bytes), 2, 3, 4);
    CString exact = FormatThousands(static_cast<std::uint64_t>(bytes));
    if (scaled.IsEmpty())
        return exact + Text(10);
    return scaled + Text(13) + exact + Text(14) + Text(10);
}

// Both halves choose their unit separately: 16384 gives "2.00 KB/second (16.00 KBits/second)", and
// 4000 gives "500 Bytes/second (3.91 KBits/second)".
CString FormatBitRate(int bitsPerSecond)
{
    int bytes = static_cast<int>(bitsPerSecond * 0.125);
    CString bytePart = ScaledSize(bytes, 2, 3, 4);
    if (bytePart.IsEmpty())
        bytePart = FormatThousands(static_cast<std::uint64_t>(bytes)) + Text(10);
    CString bitPart = ScaledSize(bitsPerSecond, 6, 7, 8);
    if (bitPart.IsEmpty())
        bitPart = FormatThousands(static_cast<std::uint64_t>(bitsPerSecond)) + Text(11);
    return bytePart + Text(12) + Text(13) + bitPart + Text(12) + Text(14);
}
