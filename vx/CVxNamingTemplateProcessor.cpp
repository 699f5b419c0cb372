/*
 * Expands a naming template by having a tag parser split it, then joining the literal pieces with
 * texts from three counters, two date generators and the source name. SetOptions loads the
 * generators and sets the counters to their start values. Process reads them and moves the
 * counters on at its end, so successive calls depend on each other.
 */
#include "CVxNamingTemplateProcessor.h"

#include "CVxException.h"
#include "CVxTagParser.h"
#include "VxNamingFunctions.h"

namespace {
// Indexed by TagId, so the order here must match that enum.
const char* const kTags[6] = {"<NUM>", "<ALPHA>", "<ALPHANUM>", "<DATE>", "<TIME>", "<SRC>"};

CString MaskOf(int useMask, const CString& mask)
{
    // The generator takes an empty mask to mean no mask.
    return useMask ? mask : CString();
}
} // namespace

CVxNamingTemplateProcessor::CVxNamingTemplateProcessor()
    : m_num(CVxNumberingGenerator::kindDecimal), m_alpha(CVxNumberingGenerator::kindLetters),
      m_alphaNum(CVxNumberingGenerator::kindDigitsAndLetters)
{
    m_date.SetFormat(0);
    m_time.SetFormat(2);
}

BOOL CVxNamingTemplateProcessor::SetOptions(const RenamingOptions& options)
{
    if (options.dateFormat < 0 || options.dateFormat > 1)
        throw CVxException("");
    m_date.SetFormat(options.dateFormat);
    if (options.timeFormat < 0 || options.timeFormat > 3)
        throw CVxException("");
    // The time formats follow the two date formats in CVxDateGenerator, so choices 0 to 3 become 2
    // to 5; choice 3 gives "9-05 PM".
    m_time.SetFormat(options.timeFormat + 2);
    m_letterCase = options.letterCase;
    m_alpha.SetUpperCase(options.alphaUpperCase != 0);
    m_alphaNum.SetUpperCase(options.alphaNumUpperCase != 0);

    m_num.SetMask(MaskOf(options.numUseMask, options.numMask));
    m_num.SetStep(options.numStep);
    m_num.SetValue(options.numStart);
    m_alpha.SetMask(MaskOf(options.alphaUseMask, options.alphaMask));
    m_alpha.SetStep(options.alphaStep);
    m_alpha.SetValue(options.alphaStart);
    m_alphaNum.SetMask(MaskOf(options.alphaNumUseMask, options.alphaNumMask));
    m_alphaNum.SetStep(options.alphaNumStep);
    m_alphaNum.SetValue(options.alphaNumStart);

    m_alpha.SetLetters(options.alphaFirstLetter, options.alphaLastLetter);
    m_alphaNum.SetLetters(options.alphaNumFirstLetter, options.alphaNumLastLetter);
    m_alphaNum.SetDigits(options.alphaNumFirstDigit, options.alphaNumLastDigit);
    return TRUE;
}

void CVxNamingTemplateProcessor::SetClock(VxLocalClock clock)
{
    m_date.SetClock(clock);
    m_time.SetClock(clock);
}

// Only the three counter tags have a generator to return; the date, time and source ids throw just
// as unknown ones do.
const CVxNumberingGenerator& CVxNamingTemplateProcessor::GetCounter(int tagId) const
{
    switch (tagId)
    {
    case tagNum:
        return m_num;
    case tagAlpha:
        return m_alpha;
    case tagAlphaNum:
        return m_alphaNum;
    default:
        throw CVxException("");
    }
}

CString CVxNamingTemplateProcessor::Process(const CString& text, const CString& sourceName)
{
    if (text.IsEmpty())
        return CString();

    // A copy, because the letter case is changed in place.
    CString source(sourceName);
    switch (m_letterCase)
    {
    case 0:
        break;
    case 1:
        source.MakeUpper();
        break;
    case 2:
        source.MakeLower();
        break;
    case 3:
        ToggleCase(source);
        break;
    default:
        // SetOptions stores the letter case unchecked, so a bad value shows up here, before the
        // counters have moved.
        throw CVxException("");
    }

    CVxTagParser parser;
    for (int id = tagNum; id <= tagSource; ++id)
        if (IsTagEnabled(m_tagMask, id))
            parser.AddTag(kTags[id], id);
    parser.SetTemplate(text);

    CString result;
    CString token;
    int tagId = -1;
    for (int kind; (kind = parser.Next(token, tagId)) != CVxTagParser::tokenEnd;)
    {
        if (kind == CVxTagParser::tokenText)
        {
            result += token;
            continue;
        }
        switch (tagId)
        {
        case tagNum:
            // Formatting does not advance the counter, so "<NUM>-<NUM>" at 7 without a mask gives
            // "7-7".
            result += m_num.Format();
            break;
        case tagAlpha:
            result += m_alpha.Format();
            break;
        case tagAlphaNum:
            result += m_alphaNum.Format();
            break;
        case tagDate:
            result += m_date.Format();
            break;
        case tagTime:
            result += m_time.Format();
            break;
        case tagSource:
            result += source;
            break;
        default:
            break;
        }
    }
    // All three counters advance, whether or not the template used them. An exception thrown
    // earlier leaves them where they were.
    m_num.Step();
    m_alpha.Step();
    m_alphaNum.Step();
    return result;
}
