// The toolkit's own WAV reader: a RIFF 'WAVE' file's 'fmt ' block and its 'data' chunk, as one
// sound stream whose chunks are the data in pieces of about a second (whole blocks). Sizes are
// checked against the file's length in 64-bit arithmetic; a file cut inside its data keeps the
// whole blocks before the cut. Coded speech (format tag 0x514B) is stored as its frames back to
// back, which the container does not keep apart: data opening with a frame is cut again by each
// frame's 10-byte header (0xFF 0xF1, a block number, the big-endian length of the whole frame,
// a threshold), up to the last whole frame. Platform-neutral, like the AVI reader whose stream
// it fills.
#pragma once

#include "AviStream.h"
#include "CAviByteSource.h"
#include "CAviReader.h"

class CWavReader
{
public:
    AviReadStatus Read(CAviByteSource& source);

    const AviStream& Stream() const { return m_stream; }

private:
    // One chunk per coded speech frame, stopping at the first bytes that are no whole frame;
    // false, with no chunk, when the data does not open with a frame's header (it is then read
    // in blocks like any other sound).
    bool CutSpeechFrames(CAviByteSource& source, uint64_t begin, uint64_t end);

    AviStream m_stream;
};
