/*
 * Answers for a message's interface and type id, and hands out new ids from one counter so that
 * message kinds do not share a number.
 */
#include "CVxMessage.h"

#include "FoundationGuids.h"

namespace {
// Constant-initialised, so it is 0 before any static initialiser asks.
unsigned int g_nextTypeId = 0;
} // namespace

CVxMessage::CVxMessage(unsigned int typeId) : m_typeId(typeId)
{
}

bool CVxMessage::QueryGuid(REFGUID guid, void** object)
{
    bool match = guid == stingray::foundation::IID_IMessage;
    // The pointer is handed out without adding a reference; a null object only asks the question.
    if (object)
        *object = match ? static_cast<stingray::foundation::IMessage*>(this) : nullptr;
    return match;
}

unsigned int CVxMessage::GetTypeID() const
{
    return m_typeId;
}

void CVxMessage::Sprint(CString&)
{
}

void CVxMessage::SetTypeID(unsigned int typeId)
{
    m_typeId = typeId;
}

unsigned int CVxMessage::AllocateTypeID()
{
    return g_nextTypeId++;
}
