/*
 * Fixes the message type and the failure code at construction; the code has no setter.
 */
#include "CKeldraCaptureErrorMessage.h"

CKeldraCaptureErrorMessage::CKeldraCaptureErrorMessage(unsigned int typeId, HRESULT error)
    : CVxMessage(typeId), m_error(error)
{
}
