// How many video frames a finished recording holds, how long its video lasts and at what data
// rate, through the toolkit's media information object. One instance serves the program; every
// release resets the object, so the file is not held between uses.
#pragma once

#include "CRefCountImpl.h"
#include "CString.h"
#include "RefPtr.h"
#include "IRefCount.h"
#include "VexoraCapture.h"

class CKeldraMediaInfo : public stingray::foundation::CRefCountImpl<stingray::foundation::IRefCount>
{
public:
    // Creates the toolkit's object; CVxHRFailedException with the creation's HRESULT.
    CKeldraMediaInfo();
    // Works on the given object (a test's scripted one).
    explicit CKeldraMediaInfo(IVexoraMediaInfo* object);

    // Resets the object, then drops the count. It runs from smart pointers' destructors, so it
    // never throws: a failing reset is passed over and the count still drops.
    ULONG Release() override;

    // Hands the file to the object. Failures of the object throw CVxHRFailedException.
    void SetSourceFile(const CString& path);
    // Selects the first stream of the major type (braced GUID text), unless the selected stream is
    // of it already; CVxException with an empty text when no stream is.
    void SelectStream(BSTR majorType);
    // Of the first video stream: its frame count, its duration in milliseconds (truncated) and its
    // data rate in bits per second; CVxException with an empty text without a video stream.
    int GetVideoFrameCount();
    LONGLONG GetVideoDurationMs();
    long GetVideoBitRate();
    // Lets the object forget its file.
    void Reset();

    RefPtr<IVexoraMediaInfo> GetMediaInfoObject() const { return m_object; }

private:
    ~CKeldraMediaInfo() override;
    void SelectVideoStream();

    RefPtr<IVexoraMediaInfo> m_object;
};
