// The file a join is written into before it takes the destination's place. It is made beside the
// destination (the same folder, so taking its place is a rename within one volume) under a name
// no other file has; until it has taken the destination's place the holder deletes it, so a join
// that fails or is aborted never costs the file that was there and leaves nothing behind.
#pragma once

#include "CString.h"

class JoinTemporaryFile
{
public:
    // Makes the empty file; CVxHRFailedException with the system's code when the folder takes none
    // (a missing folder, a full disk).
    explicit JoinTemporaryFile(const CString& destination);
    ~JoinTemporaryFile();
    JoinTemporaryFile(const JoinTemporaryFile&) = delete;
    JoinTemporaryFile& operator=(const JoinTemporaryFile&) = delete;

    const CString& Path() const { return m_path; }
    // Puts the file in the destination's place, over a file there; CVxHRFailedException with the
    // system's code when it cannot (the destination is read-only or held open), the file then
    // being deleted.
    void Replace();
    // Puts the file in the destination's place only when no file is there; otherwise it is
    // deleted. Never throws.
    void PlaceIfFree() noexcept;

private:
    void Place(DWORD flags);

    CString m_destination;
    CString m_path;
    bool m_placed = false;
};
