// The Join command of the Join Files dialog, apart from its window: it refuses a destination that
// names a recording, a destination that cannot take the join (a folder that does not exist, a
// file the user made read-only) and recordings whose sound formats do not agree, all before
// anything is written, decides how each stream is written, applies the destination's format and
// runs the progress dialog into a file beside the destination, which takes the destination's place
// only when the join went through: a failed or aborted join leaves a file that was there as it
// was. It answers the text the dialog shows in a box: empty after a join that went through (or
// with fewer than two recordings), "Join aborted." after Abort, the system's own text for a
// destination that cannot be written (path not found, access denied, a full disk), whose fault is
// not the recordings', and else the failure's text, or the join failure text that blames the
// recordings.
#pragma once

#include "CString.h"
#include "CStringArray.h"

class CMMMediaTarget;

// The list's entries in order; empty ones are passed over.
CString RunJoinCommand(CMMMediaTarget* pTarget, const CString& destination, const CStringArray& entries);

// The target format of a destination: 8 for an "asf" extension (case ignored), else 0 (AVI).
int JoinTargetFormat(const CString& destination);
