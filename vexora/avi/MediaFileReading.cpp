/*
 * Tries the WAV reader only when the AVI reader answers NotAvi, so an AVI file with nothing
 * readable keeps that status and is not tried again.
 */
#include "MediaFileReading.h"

#include "CWavReader.h"

AviReadStatus ReadMediaStreams(CAviByteSource& source, std::vector<AviStream>& streams)
{
    streams.clear();
    CAviReader avi;
    const AviReadStatus status = avi.Read(source);
    if (status != AviReadStatus::NotAvi)
    {
        streams = avi.Streams();
        return status;
    }
    CWavReader wav;
    const AviReadStatus wavStatus = wav.Read(source);
    if (wavStatus == AviReadStatus::Ok)
    {
        streams.push_back(wav.Stream());
    }
    return wavStatus;
}
