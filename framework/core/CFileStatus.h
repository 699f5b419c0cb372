// What the file system reports about one path.
#pragma once

#include "CTime.h"
#include "KfwTypes.h"

// CFile::GetStatus fills this in, and leaves it untouched when it returns FALSE.
struct CFileStatus
{
    // The values are bits that combine: a read-only directory is 0x11.
    enum Attribute
    {
        normal = 0x00,
        readOnly = 0x01,
        hidden = 0x02,
        system = 0x04,
        volume = 0x08,
        directory = 0x10,
        archive = 0x20
    };

    CTime m_ctime;
    CTime m_mtime;
    CTime m_atime;
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;
    char m_szFullName[260] = {};
};
