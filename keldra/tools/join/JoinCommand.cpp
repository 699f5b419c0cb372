#include "JoinCommand.h"

#include <algorithm>

#include "CMMConcatenateFilesPromptDlg.h"
#include "CMMMediaTarget.h"
#include "CVxExceptionKinds.h"
#include "CVxHRFailedException.h"
#include "JoinDestination.h"
#include "JoinErrorTexts.h"
#include "JoinSourceChecks.h"
#include "JoinTemporaryFile.h"
#include "VexoraValues.h"

namespace {

const HRESULT kJoinDiskFull = HRESULT_FROM_WIN32(ERROR_DISK_FULL);

CString TextOr(const CVxException& e, JoinErrorText fallback)
{
    const CString text = e.GetText();
    return text.IsEmpty() ? JoinErrorTexts().GetString(fallback) : text;
}

void Join(CMMMediaTarget* pTarget, const CString& destination, const CStringArray& entries)
{
    JoinParams params;
    params.destination = destination;
    if (JoinDestinationIsSource(destination, entries))
    {
        throw CVxException(JoinErrorTexts().GetString(kJoinDestinationIsSourceText));
    }
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
    {
        if (!entries[i].IsEmpty())
        {
            params.sources.Add(entries[i]);
        }
    }
    if (params.sources.GetSize() < 2)
    {
        pTarget->SetTargetFormat(JoinTargetFormat(destination));
        return;
    }
    // The join is written beside the destination and takes its place only once it went through, so
    // a join that fails or is aborted never costs the file that was there, and no part of a join
    // passes for a result. An aborted join onto a name that was free keeps its part there, when it
    // wrote one. The file is made first: a destination that cannot take the join is refused before
    // a recording is read.
    const bool existed = ::GetFileAttributesA(destination) != INVALID_FILE_ATTRIBUTES;
    JoinTemporaryFile written(destination);
    CheckSoundFormats(params.sources, &ProbeFile);
    DecideJoinStreams(params, pTarget->GetSelectedVideoCompressor(), pTarget->GetSelectedAudioCompressor(), &ProbeFile);
    pTarget->SetTargetFormat(JoinTargetFormat(destination));
    params.destination = written.Path();
    CMMConcatenateFilesPromptDlg progress;
    progress.SetJoinParams(&params);
    progress.SetModel(pTarget);
    // The end of the session ends the program under the run, which then never comes back here.
    progress.SetSessionEnd([&written, existed]() noexcept { written.EndAborted(!existed); });
    try
    {
        progress.DoModal();
    }
    catch (const CVxAbortException&)
    {
        written.EndAborted(!existed);
        throw;
    }
    written.Replace();
}

} // namespace

int JoinTargetFormat(const CString& destination)
{
    const int dot = destination.ReverseFind('.');
    const int slash = std::max(destination.ReverseFind('\\'), destination.ReverseFind('/'));
    if (dot < 0 || dot < slash)
    {
        return VexoraTargetAvi;
    }
    return destination.Mid(dot + 1).CompareNoCase("asf") == 0 ? VexoraTargetJoinAsf : VexoraTargetAvi;
}

CString RunJoinCommand(CMMMediaTarget* pTarget, const CString& destination, const CStringArray& entries)
{
    try
    {
        Join(pTarget, destination, entries);
        return CString();
    }
    catch (const CVxAbortException&)
    {
        return JoinErrorTexts().GetString(kJoinAbortedText);
    }
    catch (const JoinDestinationFault& e)
    {
        // A destination that cannot be written is no fault of the recordings: the system says why.
        return TextOr(e, kJoinFailedText);
    }
    catch (const CVxHRFailedException& e)
    {
        // So does a disk that fills while the join is written.
        return e.GetHResult() == kJoinDiskFull ? TextOr(e, kJoinFailedText)
                                               : JoinErrorTexts().GetString(kJoinFailedText);
    }
    catch (const CVxException& e)
    {
        return TextOr(e, kJoinFailedText);
    }
}
