/*
 * Turns a counter value into text, either in decimal or as a number whose base is the count of
 * configured symbols. Format adds the sign and fits the result to the mask; only Step and SetValue
 * change the value, so formatting can be repeated.
 */
#include "CVxNumberingGenerator.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>

namespace {
// The characters from the smaller to the larger of the two codes.
std::string Range(unsigned char a, unsigned char b)
{
    std::string range;
    // An int, because an unsigned char could never pass 255 and the loop would not end.
    for (int ch = std::min(a, b); ch <= std::max(a, b); ++ch)
        range += static_cast<char>(ch);
    return range;
}

// Character codes are bytes; wider values keep their low byte.
unsigned char Code(int value)
{
    return static_cast<unsigned char>(value & 0xFF);
}
} // namespace

CVxNumberingGenerator::CVxNumberingGenerator(int kind) : m_kind(kind)
{
}

void CVxNumberingGenerator::Step()
{
    // Added as unsigned because signed overflow is undefined: 2147483647 plus 1 becomes
    // -2147483648.
    m_value = static_cast<int>(static_cast<std::uint32_t>(m_value) + static_cast<std::uint32_t>(m_step));
}

void CVxNumberingGenerator::SetLetters(int first, int last)
{
    m_firstLetter = Code(first);
    m_lastLetter = Code(last);
}

void CVxNumberingGenerator::SetDigits(int first, int last)
{
    m_firstDigit = Code(first);
    m_lastDigit = Code(last);
}

CString CVxNumberingGenerator::Symbols(unsigned long long magnitude) const
{
    std::string symbols;
    if (m_kind == kindDigitsAndLetters)
        symbols = Range(m_firstDigit, m_lastDigit);
    symbols += Range(m_firstLetter, m_lastLetter);

    std::string text;
    // Dividing by a base of 1 would never reach 0, so a single symbol is repeated instead: value 2
    // with "a" gives "aaa".
    if (symbols.size() == 1)
    {
        unsigned long long count = std::min<unsigned long long>(magnitude + 1, kMaxRepeat);
        text.assign(static_cast<size_t>(count), symbols[0]);
    }
    else
    {
        const unsigned long long base = symbols.size();
        // The lowest place comes first and later ones go in front. With a to z, 27 leaves 1, then
        // 1, giving "bb"; 0 still writes "a".
        do
        {
            text.insert(text.begin(), symbols[static_cast<size_t>(magnitude % base)]);
            magnitude /= base;
        } while (magnitude > 0);
    }
    if (m_upperCase)
    {
        for (char& ch : text)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    return CString(text.c_str(), static_cast<int>(text.size()));
}

CString CVxNumberingGenerator::Format() const
{
    CString text;
    if (m_kind == kindDecimal)
    {
        text.Format("%d", m_value);
    }
    else
    {
        // Widened first, since -2147483648 has no positive counterpart in an int.
        long long value = m_value;
        text = Symbols(static_cast<unsigned long long>(value < 0 ? -value : value));
        if (value < 0)
            text.Insert(0, "-");
    }
    int maskLength = m_mask.GetLength();
    if (maskLength == 0)
        return text;
    if (text.GetLength() > maskLength)
        return text.Left(maskLength);
    // Mask "0000" and text "42" give "0042".
    return m_mask.Left(maskLength - text.GetLength()) + text;
}
