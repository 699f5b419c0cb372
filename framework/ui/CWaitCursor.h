// Shows the wait cursor for the object's lifetime and puts the previous cursor back after it.
#pragma once

#include <windows.h>

class CWaitCursor
{
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Shows the wait cursor again after something else changed the cursor.
    void Restore();

private:
    HCURSOR m_previous;
};
