// Sent by the join target for every sample it writes: the sample's stop time within its own
// recording, in whole seconds, so the progress dialog can move the current recording's bar.
#pragma once

#include "CVxMessage.h"

// The message's type id, taken from the process-wide counter at start-up.
extern unsigned int MediaTargetProgressMessageId;

class CMMMediaTargetProgressMessage : public CVxMessage
{
public:
    explicit CMMMediaTargetProgressMessage(int seconds);

    int GetSeconds() const { return m_seconds; }

private:
    int m_seconds;
};
