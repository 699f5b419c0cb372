// One counter of the naming templates, written in decimal (kind 0), in
// letters (kind 1) or in digits and letters (kind 2), then fitted to a mask.
#pragma once

#include "CString.h"

class CVxNumberingGenerator
{
public:
    enum Kind
    {
        kindDecimal = 0,
        kindLetters = 1,
        kindDigitsAndLetters = 2
    };
    // A single-letter range writes value + 1 letters; no file name is longer.
    static constexpr int kMaxRepeat = 260;

    explicit CVxNumberingGenerator(int kind);
    virtual ~CVxNumberingGenerator() = default;

    // The counter's text. Negative values keep their sign in every kind
    // ("-" and the magnitude's symbols). A non-empty mask cuts a longer text
    // to its length, or puts its first characters in front of a shorter one.
    virtual CString Format() const;

    void SetValue(int value) { m_value = value; }
    int GetValue() const { return m_value; }
    // value += step, wrapping around at the ends of the 32-bit range.
    void Step();
    void SetStep(int step) { m_step = step; }
    CString GetMask() const { return m_mask; }
    void SetMask(const CString& mask) { m_mask = mask; }
    void SetUpperCase(bool upper) { m_upperCase = upper; }
    void SetLetters(int first, int last);
    void SetDigits(int first, int last);

private:
    CString Symbols(unsigned long long magnitude) const;

    int m_value = 0;
    int m_step = 1;
    unsigned char m_firstDigit = '0';
    unsigned char m_lastDigit = '9';
    unsigned char m_firstLetter = 'a';
    unsigned char m_lastLetter = 'z';
    bool m_upperCase = false;
    int m_kind;
    CString m_mask;
};
