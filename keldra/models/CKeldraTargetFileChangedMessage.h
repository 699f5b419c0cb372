// The file a capture wrote (empty after a failed capture).
#pragma once

#include "CString.h"
#include "CVxMessage.h"

class CKeldraTargetFileChangedMessage : public CVxMessage
{
public:
    CKeldraTargetFileChangedMessage(unsigned int typeId, const CString& file);

    const CString& GetFile() const { return m_file; }

private:
    CString m_file;
};
