// Reads the recordings of a join one after the other: its own convert control decodes the
// recording (or passes a stream through unchanged, for the null subtype) into a multi-stream
// target, video as stream 0 and sound after it, through an optional resize processor that scales
// every frame to one size; CopyTo hands every sample on to the join target. One source serves a
// whole run and is opened again for each recording.
#pragma once

#include <functional>

#include "CRefCountImpl.h"
#include "CString.h"
#include "CVxCoInitializer.h"
#include "CVxSubjectObserverImp.h"
#include "RefPtr.h"
#include "VexoraCapture.h"

class CMMMediaTarget;

class CMMMediaSource : public CVxCoInitializer, public stingray::foundation::CRefCountImpl<CVxSubjectObserverImp>
{
public:
    // Creates the toolkit's convert control and multi-stream target; CVxNoInterfaceException with
    // the library text when either cannot be created. Video is asked for as RGB24, sound as PCM.
    CMMMediaSource();
    // Works on the given objects (a test's scripted ones).
    CMMMediaSource(IVexoraConvert* pConvert, IVexoraMultiStreamTarget* pTarget);

    // The subtype (GUID text) asked for from the recording's video or sound stream.
    void SetVideoSubtype(const CString& subtype) { m_videoSubtype = subtype; }
    void SetAudioSubtype(const CString& subtype) { m_audioSubtype = subtype; }

    // Puts the resize processor into the convert control's selected video processors (once);
    // CVxNoInterfaceException "Resize filter not found." when it is not installed.
    void AddResizeProcessor();
    // Scales every frame to width x height (each at least 8) when enable is set and both are
    // positive, else lets frames through at their size. Nothing without a resize processor.
    void SetResize(BOOL enable, int width, int height);
    void RemoveResizeProcessor();

    // Stops and lets go of the previous recording, then starts reading the one at path (an empty
    // path leaves the control without a source).
    void OpenSource(const CString& path);
    // The recording's duration in whole seconds (truncated).
    int GetDuration();
    int GetStreamCount();
    // CVxInvalidArgumentException with an empty text when the stream has no type.
    RefPtr<IVexoraMediaType> GetStreamMediaType(int stream);
    // Hands every sample of the recording to the target until the toolkit reports its end. A wait
    // that times out while the convert control still runs (a slow source) is repeated after
    // `pump`, which keeps the window alive and may raise to abort the copy.
    void CopyTo(CMMMediaTarget* pTarget, const std::function<void()>& pump);
    long GetState();
    void Stop();

private:
    ~CMMMediaSource() override;
    void SetupStreams();
    RefPtr<IVexoraProcessorList> SelectedVideoProcessors();

    RefPtr<IVexoraConvert> m_convert;
    RefPtr<IVexoraMultiStreamTarget> m_target;
    RefPtr<IVexoraResize> m_resize;
    CString m_videoSubtype;
    CString m_audioSubtype;
};
