// The item data of an owner-drawn bitmap-menu item: its image and its (shortened) text.
#pragma once

#include "CString.h"

class COXImageInfo;

class COXItemInfo
{
public:
    COXItemInfo(COXImageInfo* pImageInfo, const CString& text);

    COXImageInfo* GetImageInfo() const { return m_pImageInfo; }
    const CString& GetText() const { return m_text; }
    void SetText(const CString& text);

private:
    COXImageInfo* m_pImageInfo; // not owned
    CString m_text;
};
