/*
 * Moves ownership of one GDI handle in and out of the object. Attach deletes the present handle
 * before taking another, but refuses null and then keeps what it has. DeleteObject goes through
 * Detach, so the field is null afterwards whatever GDI answers.
 */
#include "CGdiObject.h"

BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    if (!handle)
        return FALSE;
    DeleteObject();
    m_hObject = handle;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ handle = m_hObject;
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    BOOL ok = ::DeleteObject(Detach());
    return ok;
}

int CGdiObject::GetObject(int count, void* buffer) const
{
    return m_hObject ? ::GetObjectA(m_hObject, count, buffer) : 0;
}
