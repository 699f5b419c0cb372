// The merge of a narration into a video: the video's picture and the narration's sound, each
// read by a convert control of its own into a sample target, copied sample by sample into a
// two-stream multi-stream source (0 the picture, 1 the sound) from which the replacer's own
// convert control writes the merge file. The video's own sound is not carried over. The audio
// replacer dialog is built on it, so these are the dialog's operations; every failure leaves
// them as an exception.
#pragma once

#include "CString.h"
#include "RefPtr.h"
#include "VexoraCapture.h"

class CMMConversionPromptDlg;

class CMMNarrationMerge
{
public:
    // `convert`: the control that writes the merge file (a reference is held).
    explicit CMMNarrationMerge(IVexoraConvert* convert);
    virtual ~CMMNarrationMerge();
    CMMNarrationMerge(const CMMNarrationMerge&) = delete;
    CMMNarrationMerge& operator=(const CMMNarrationMerge&) = delete;

    // The video the user opened, whose format the merge keeps.
    void SetVideoPath(const CString& path);
    const CString& GetVideoPath() const;
    // The file the merge writes.
    void SetMergeTempPath(const CString& path);
    const CString& GetMergeTempPath() const;

    void MergeAudioAndVideo(const CString& video, const CString& audio, CMMConversionPromptDlg* prompt);
    // Starts convert control `convert` reading the file's stream of the major type (GUID text)
    // into a new sample target (`target`), whose connected type becomes stream `stream` of
    // `source`.
    void PrepareMergeInput(IVexoraConvert* convert, const CString& file, const CString& majorType,
                           RefPtr<IVexoraSampleTarget>& target, IVexoraMultiStreamSource* source, long stream);
    // Copies every sample of `target` into stream `stream` of `source`, then ends the stream.
    void CopySamples(IVexoraConvert* convert, IVexoraSampleTarget* target, IVexoraMultiStreamSource* source,
                     long stream);
    // The media information object's format value of the video path's picture (2 for ASF); 1
    // when anything fails.
    long GetVideoFileFormat() const;

protected:
    RefPtr<IVexoraConvert> m_convert;
    CString m_videoPath;
    CString m_mergeTempPath;
};
