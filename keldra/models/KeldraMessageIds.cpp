/*
 * Gives each observer message type an id at start-up by a call to CVxMessage::AllocateTypeID. The
 * ids are variables filled at run time, not constants, so they cannot serve as case labels. C++
 * fixes the initialisation order within this file but not against other files, so a static
 * elsewhere that reads a value during its own initialisation may still see 0.
 */
#include "KeldraMessageIds.h"

#include "CVxMessage.h"

// Allocated in this order, one after the other, as the file's statics are initialised.
unsigned int SourceDevicesChangedMessageId = CVxMessage::AllocateTypeID();
unsigned int SourceSettingsChangedMessageId = CVxMessage::AllocateTypeID();
unsigned int CaptureStateChangedMessageId = CVxMessage::AllocateTypeID();
unsigned int PreviewChangedMessageId = CVxMessage::AllocateTypeID();
unsigned int TargetFormatChangedMessageId = CVxMessage::AllocateTypeID();
unsigned int AudioRendererChangedMessageId = CVxMessage::AllocateTypeID();
unsigned int PreviewSettingsChangedMessageId = CVxMessage::AllocateTypeID();
unsigned int CaptureStartedMessageId = CVxMessage::AllocateTypeID();
unsigned int CaptureStateNotifiedMessageId = CVxMessage::AllocateTypeID();
unsigned int CaptureProgressMessageId = CVxMessage::AllocateTypeID();
unsigned int CaptureCompletedMessageId = CVxMessage::AllocateTypeID();
unsigned int PreviewStreamsChangedMessageId = CVxMessage::AllocateTypeID();
unsigned int CaptureModeChangedMessageId = CVxMessage::AllocateTypeID();
// Takes its turn in the allocation like the others; removing or moving it changes which call each
// later id comes from.
unsigned int ReservedSourceMessageId = CVxMessage::AllocateTypeID();
unsigned int CaptureErrorMessageId = CVxMessage::AllocateTypeID();
unsigned int FilterWindowOptionsChangedMessageId = CVxMessage::AllocateTypeID();
unsigned int FilterAreaChangedMessageId = CVxMessage::AllocateTypeID();
unsigned int FilterCaptureSourceChangedMessageId = CVxMessage::AllocateTypeID();
unsigned int TargetFileChangedMessageId = CVxMessage::AllocateTypeID();

// The notification ids come from the same allocator as the broadcast ones, after them.
unsigned int CaptureStateNotifyId = CVxMessage::AllocateTypeID();
unsigned int CaptureCompletedNotifyId = CVxMessage::AllocateTypeID();
unsigned int CaptureErrorNotifyId = CVxMessage::AllocateTypeID();
unsigned int CaptureProgressNotifyId = CVxMessage::AllocateTypeID();
unsigned int DelayedActionNotifyId = CVxMessage::AllocateTypeID();
