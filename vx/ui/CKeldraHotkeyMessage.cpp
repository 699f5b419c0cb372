#include "CKeldraHotkeyMessage.h"

const unsigned int HotkeyMessageId = CVxMessage::AllocateTypeID();
