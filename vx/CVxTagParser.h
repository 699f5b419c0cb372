// Splits a template into literal pieces and tags. A tag is a run from "<" to
// the next ">" that was entered with AddTag (letter case ignored); any other
// run, and a "<" without its ">", stays literal text.
#pragma once

#include "CMap.h"
#include "CString.h"
#include "CVxStringMapKey.h"

class CVxTagParser
{
public:
    enum Token
    {
        tokenEnd = 0,
        tokenText = 1,
        tokenTag = 2
    };

    CVxTagParser();
    virtual ~CVxTagParser() = default;

    // Enters or replaces a tag; FALSE (and no change) when memory runs out.
    BOOL AddTag(const CString& tag, int id);
    void SetTemplate(const CString& text);
    // The tag's id, or -1 when the text is not an entered tag.
    int Lookup(const CString& text) const;
    // Returns tokenEnd at the end, tokenText with a literal piece, tokenTag
    // with a tag's text and id.
    int Next(CString& token, int& tagId);

private:
    enum State
    {
        stateStart,
        stateText,
        stateTag
    };

    int m_position = 0;
    State m_state = stateStart;
    CString m_template;
    CMap<CVxStringMapKey, const CVxStringMapKey&, int, int> m_tags;
};
