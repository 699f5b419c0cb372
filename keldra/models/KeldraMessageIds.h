// Observer message type ids of the capture source model and of its notification window. Each is
// filled once by CVxMessage::AllocateTypeID while the program's statics are initialised; observer
// maps read them through their addresses, so a map may be laid down before they are filled.
#pragma once

// Broadcast by the capture source model and its sub-models.
extern unsigned int SourceDevicesChangedMessageId;
extern unsigned int SourceSettingsChangedMessageId;
extern unsigned int CaptureStateChangedMessageId;
extern unsigned int PreviewChangedMessageId;
extern unsigned int TargetFormatChangedMessageId;
extern unsigned int AudioRendererChangedMessageId;
extern unsigned int PreviewSettingsChangedMessageId;
extern unsigned int CaptureStartedMessageId;
extern unsigned int CaptureStateNotifiedMessageId;
extern unsigned int CaptureProgressMessageId;
extern unsigned int CaptureCompletedMessageId;
extern unsigned int PreviewStreamsChangedMessageId;
extern unsigned int CaptureModeChangedMessageId;
// Never sent: the compressor choices refresh on it as on a device or target-format change.
extern unsigned int ReservedSourceMessageId;
extern unsigned int CaptureErrorMessageId;
extern unsigned int FilterWindowOptionsChangedMessageId;
extern unsigned int FilterAreaChangedMessageId;
extern unsigned int FilterCaptureSourceChangedMessageId;
extern unsigned int TargetFileChangedMessageId;

// Between the notification window and the source model only.
extern unsigned int CaptureStateNotifyId;
extern unsigned int CaptureCompletedNotifyId;
extern unsigned int CaptureErrorNotifyId;
extern unsigned int CaptureProgressNotifyId;
extern unsigned int DelayedActionNotifyId;
