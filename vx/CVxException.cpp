/*
 * Carries a message text; both copy operations catch whatever the string assignment throws, since
 * an exception leaving a noexcept member ends the program.
 */
#include "CVxException.h"

CVxException::CVxException(const char* text) : m_text(text)
{
}

CVxException::CVxException(const CVxException& other) noexcept
{
    // Assigned in the body, not in the initialiser list, so that this try covers it.
    try
    {
        m_text = other.m_text;
    }
    catch (...)
    {
        m_text.Empty();
    }
}

CVxException& CVxException::operator=(const CVxException& other) noexcept
{
    try
    {
        if (this != &other)
            m_text = other.m_text;
    }
    catch (...)
    {
        // Keeps the previous text.
    }
    return *this;
}

CVxException::~CVxException() = default;

const char* CVxException::GetText() const
{
    return m_text;
}
