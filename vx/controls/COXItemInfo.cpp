/*
 * Holds the image and text that measuring and drawing read.
 */
#include "COXItemInfo.h"

COXItemInfo::COXItemInfo(COXImageInfo* pImageInfo, const CString& text) : m_pImageInfo(pImageInfo), m_text(text)
{
}

void COXItemInfo::SetText(const CString& text)
{
    m_text = text;
}
