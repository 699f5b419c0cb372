// The file a join is written into before it takes the destination's place. It is made beside the
// destination (the same folder, so taking its place is a rename within one volume) under a name
// no other file has; until it has taken the destination's place the holder deletes it, so a join
// that fails or is aborted never costs the file that was there and leaves nothing behind.
#pragma once

#include "CString.h"
#include "CVxHRFailedException.h"

// A destination the join cannot write or put in its place, with the system's code; its text is
// the system's own reason, which is no fault of the recordings.
class JoinDestinationFault : public CVxHRFailedException
{
public:
    explicit JoinDestinationFault(HRESULT hr) : CVxHRFailedException(hr) {}
};

class JoinTemporaryFile
{
public:
    // Makes the empty file, before anything is written: JoinDestinationFault when the folder does
    // not exist (path not found) or takes no file (a full disk, no right to write there), and when
    // the destination is a file that could not be replaced, one the user made read-only or a
    // folder (access denied) or one another program holds open (the system's reason, a sharing
    // violation); CVxHRFailedException (E_INVALIDARG) for no destination at all.
    explicit JoinTemporaryFile(const CString& destination);
    ~JoinTemporaryFile();
    JoinTemporaryFile(const JoinTemporaryFile&) = delete;
    JoinTemporaryFile& operator=(const JoinTemporaryFile&) = delete;

    const CString& Path() const { return m_path; }
    // Puts the file in the destination's place, over a file there; JoinDestinationFault when it
    // cannot (another program opened the destination while the join ran), the file then being
    // deleted.
    void Replace();
    // What an aborted join leaves, at once: with `keepPart` the part written is put in the
    // destination's place when no file is there, and otherwise the file is deleted. A file the
    // join never wrote into is no part of it and is deleted too. Once ended, the file is not the
    // holder's any more: a later end does nothing. Never throws.
    void EndAborted(bool keepPart) noexcept;

private:
    void Place(DWORD flags);
    bool HoldsAnything() const;

    CString m_destination;
    CString m_path;
    bool m_placed = false;
    bool m_ended = false;
};
