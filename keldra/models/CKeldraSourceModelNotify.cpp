// The source model's broadcasts to its observers.
#include "CKeldraSourceModel.h"

#include "CKeldraTargetFileChangedMessage.h"
#include "KeldraMessageIds.h"

namespace {
// One switch for the whole process: turning it off silences every source model, not just one.
BOOL g_notificationsEnabled = TRUE;
} // namespace

// Messages are dropped while the switch is off, not kept for later, so observers may need a
// refresh afterwards. Calls are not counted: a single enable ends any number of disables.
void CKeldraSourceModel::EnableNotifications(BOOL enable)
{
    g_notificationsEnabled = enable;
}

// The broadcasts below all pass through here, directly or by BroadcastTypeID; a new one that
// called UpdateAllObservers itself would escape the switch.
void CKeldraSourceModel::Broadcast(stingray::foundation::IMessage* message)
{
    if (g_notificationsEnabled)
    {
        UpdateAllObservers(nullptr, message);
    }
}

void CKeldraSourceModel::BroadcastTypeID(unsigned int typeId)
{
    // The message lives on the stack and is gone when this method returns, so an observer must
    // copy what it needs and not keep the pointer.
    CVxMessage message(typeId);
    Broadcast(&message);
}

void CKeldraSourceModel::NotifyDevicesChanged()
{
    BroadcastTypeID(SourceDevicesChangedMessageId);
}

void CKeldraSourceModel::NotifySourceSettingsChanged()
{
    BroadcastTypeID(SourceSettingsChangedMessageId);
}

void CKeldraSourceModel::NotifyTargetFormatChanged()
{
    BroadcastTypeID(TargetFormatChangedMessageId);
}

void CKeldraSourceModel::NotifyAudioRendererChanged()
{
    BroadcastTypeID(AudioRendererChangedMessageId);
}

void CKeldraSourceModel::NotifyPreviewSettingsChanged()
{
    BroadcastTypeID(PreviewSettingsChangedMessageId);
}

void CKeldraSourceModel::NotifyCaptureStateChanged()
{
    BroadcastTypeID(CaptureStateChangedMessageId);
}

void CKeldraSourceModel::NotifyPreviewChanged()
{
    BroadcastTypeID(PreviewChangedMessageId);
}

void CKeldraSourceModel::NotifyCaptureStarted()
{
    BroadcastTypeID(CaptureStartedMessageId);
}

void CKeldraSourceModel::NotifyCaptureStateNotified()
{
    BroadcastTypeID(CaptureStateNotifiedMessageId);
}

void CKeldraSourceModel::NotifyCaptureProgress()
{
    BroadcastTypeID(CaptureProgressMessageId);
}

void CKeldraSourceModel::NotifyPreviewStreamsChanged()
{
    BroadcastTypeID(PreviewStreamsChangedMessageId);
}

void CKeldraSourceModel::NotifyCaptureModeChanged()
{
    BroadcastTypeID(CaptureModeChangedMessageId);
}

void CKeldraSourceModel::NotifyFilterWindowOptionsChanged()
{
    BroadcastTypeID(FilterWindowOptionsChangedMessageId);
}

void CKeldraSourceModel::NotifyFilterAreaChanged()
{
    BroadcastTypeID(FilterAreaChangedMessageId);
}

void CKeldraSourceModel::NotifyFilterCaptureSourceChanged()
{
    BroadcastTypeID(FilterCaptureSourceChangedMessageId);
}

// Unlike the broadcasts that carry only an identifier, this one brings the file name along.
// OnCaptureError passes an empty string to say that there is no file.
void CKeldraSourceModel::NotifyTargetFileChanged(const CString& file)
{
    CKeldraTargetFileChangedMessage message(TargetFileChangedMessageId, file);
    Broadcast(&message);
}
