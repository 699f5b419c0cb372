// Expands file-name templates: literal text mixed with the tags <NUM>,
// <ALPHA>, <ALPHANUM>, <DATE>, <TIME> and <SRC> (letter case ignored).
// Counters advance once per expansion, so consecutive names differ.
#pragma once

#include "CString.h"
#include "CVxDateGenerator.h"
#include "CVxNumberingGenerator.h"
#include "RenamingOptions.h"

class CVxNamingTemplateProcessor
{
public:
    enum TagId
    {
        tagNum = 0,
        tagAlpha = 1,
        tagAlphaNum = 2,
        tagDate = 3,
        tagTime = 4,
        tagSource = 5
    };
    static constexpr int kAllTags = 63;

    CVxNamingTemplateProcessor();
    virtual ~CVxNamingTemplateProcessor() = default;

    // Copies the options into the generators and resets each counter to its
    // start value. A date format other than 0 or 1 or a time format outside
    // 0 to 3 throws CVxException with an empty text, keeping what was copied
    // before the bad field.
    BOOL SetOptions(const RenamingOptions& options);
    void SetTagMask(int mask) { m_tagMask = mask; }
    // The date and time tags read this clock (null: the system's).
    void SetClock(VxLocalClock clock);
    // The expanded name; an empty template gives an empty name and leaves
    // the counters alone. A letter case outside 0 to 3 throws CVxException.
    CString Process(const CString& text, const CString& sourceName);

    const CVxNumberingGenerator& GetCounter(int tagId) const;

private:
    CVxNumberingGenerator m_num;
    CVxNumberingGenerator m_alpha;
    CVxNumberingGenerator m_alphaNum;
    CVxDateGenerator m_date;
    CVxDateGenerator m_time;
    int m_letterCase = 0;
    int m_tagMask = kAllTags;
};
