/*
 * Passes the type to the base message and keeps the file.
 */
#include "CKeldraTargetFileChangedMessage.h"

CKeldraTargetFileChangedMessage::CKeldraTargetFileChangedMessage(unsigned int typeId, const CString& file)
    : CVxMessage(typeId), m_file(file)
{
}
