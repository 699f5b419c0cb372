/*
 * Scans the template with a small state machine and returns one token per call of Next. Position
 * and state are kept between calls; SetTemplate resets both but keeps the entered tags.
 */
#include "CVxTagParser.h"

CVxTagParser::CVxTagParser()
{
    m_tags.InitHashTable(257);
}

BOOL CVxTagParser::AddTag(const CString& tag, int id)
{
    try
    {
        m_tags.SetAt(CVxStringMapKey(tag), id);
        return TRUE;
    }
    catch (...)
    {
        return FALSE;
    }
}

void CVxTagParser::SetTemplate(const CString& text)
{
    m_template = text;
    m_position = 0;
    m_state = stateStart;
}

int CVxTagParser::Lookup(const CString& text) const
{
    int id = -1;
    return m_tags.Lookup(CVxStringMapKey(text), id) ? id : -1;
}

int CVxTagParser::Next(CString& token, int& tagId)
{
    token.Empty();
    tagId = -1;
    for (;;)
    {
        if (m_position >= m_template.GetLength())
        {
            // A "<" still waiting for its ">" comes out here as text.
            m_state = stateStart;
            return token.IsEmpty() ? tokenEnd : tokenText;
        }
        char ch = m_template[m_position];
        switch (m_state)
        {
        case stateStart:
            // Hands over the gathered piece before the current character is consumed. With only
            // "<n>" entered, "a<x>b<n>" gives the texts "a", "<x>" and "b", then the tag "<n>".
            if (!token.IsEmpty())
                return tokenText;
            m_state = ch == '<' ? stateTag : stateText;
            break;
        case stateText:
            if (ch == '<')
            {
                m_state = stateStart;
                break;
            }
            token += ch;
            ++m_position;
            break;
        case stateTag:
            // A second "<" does not restart the tag: "<b<n>" is looked up as one run.
            token += ch;
            ++m_position;
            if (ch == '>')
            {
                m_state = stateStart;
                tagId = Lookup(token);
                // Ids must be 0 or more, as a negative one reads as an unknown tag.
                if (tagId >= 0)
                    return tokenTag;
            }
            break;
        }
    }
}
