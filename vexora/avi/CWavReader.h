// The toolkit's own WAV reader: a RIFF 'WAVE' file's 'fmt ' block and its 'data' chunk, as one
// sound stream whose chunks are the data in pieces of about a second (whole blocks). Sizes are
// checked against the file's length in 64-bit arithmetic; a file cut inside its data keeps the
// whole blocks before the cut. Platform-neutral, like the AVI reader whose stream it fills.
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
    AviStream m_stream;
};
