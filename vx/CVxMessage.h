// An observer message: a type id naming what happened. Messages are built on
// the sender's stack for one broadcast, so their count normally stays 0.
#pragma once

#include "CRefCountImpl.h"
#include "IMessage.h"

class CVxMessage : public stingray::foundation::CRefCountImpl<stingray::foundation::IMessage>
{
public:
    explicit CVxMessage(unsigned int typeId);

    bool QueryGuid(REFGUID guid, void** object) override;
    unsigned int GetTypeID() const override;
    void Sprint(CString& text) override;
    virtual void SetTypeID(unsigned int typeId);

    // The next value of the process-wide id counter (0 first). Static
    // initialisers take one id per message kind.
    static unsigned int AllocateTypeID();

private:
    unsigned int m_typeId;
};
