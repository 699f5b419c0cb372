#include "KeldraWorklistMessageIds.h"

#include "CVxMessage.h"

unsigned int ItemFileChangedMessageId = CVxMessage::AllocateTypeID();
unsigned int ItemThumbnailChangedMessageId = CVxMessage::AllocateTypeID();
unsigned int WorklistChangedMessageId = CVxMessage::AllocateTypeID();
unsigned int WorklistSelectionChangedMessageId = CVxMessage::AllocateTypeID();
unsigned int WorklistItemChangedMessageId = CVxMessage::AllocateTypeID();
unsigned int WorklistLoadFailedMessageId = CVxMessage::AllocateTypeID();
