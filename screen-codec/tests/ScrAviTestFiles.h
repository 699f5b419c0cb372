// AVI files of the codec tests: reading a KSCR stream back through AVIFile,
// and decoding its samples through the decoder filter or the compression
// manager.
#pragma once

#include <streams.h>

#include "CTestGraph.h"
#include "CTestStreamFileSink.h"
#include "ScrFilterTestGraph.h"
#include "ScrKscrDecoding.h"
#include "TestSample.h"

#include <string>
#include <vector>

// The KSCR stream of a file as AVIFile reads it: the stored bitmap header,
// the format block that the decoder takes, and the samples with their
// key-frame flags. The platform's mux stores only the first 40 bytes of the
// format (the bitmap header without SCR_FORMAT_TAIL, though biSize still
// says 52), so the block is the video info header around the stored bitmap
// header, followed by the tail.
struct AviKscrStream
{
    BITMAPINFOHEADER stored{};
    CMediaType type;
    std::vector<TestSample> samples;
    LONG formatSize = 0;
};

// The recording end of a graph: the encoder (with this key frame spacing)
// after `pUpstream`, the platform's AVI mux and the file sink. The mux's
// output is connected first: the platform's mux reconnects a connected input
// when its output connects, and its input does not survive that. The sink
// comes back to close the file after the graph stopped.
HRESULT AddEncoderAndAviFile(CTestGraph& graph, IBaseFilter* pUpstream, LONG spacing, const std::wstring& path,
                             ComPtr<CTestStreamFileSink>& sink);

AviKscrStream ReadThroughAviFile(const std::wstring& path);
// The same, read from the file's chunks by the tests' own RIFF reader: its
// first stream's format chunk and the old-style index with its key-frame
// flags. (The platform's
// AVIFile now and then stops the program with a failed assertion on a file
// the platform's mux wrote from a live source.)
AviKscrStream ReadAviChunks(const std::wstring& path);

// The pictures the driver makes of the samples through the compression
// manager, each decoded as a key frame or not by its flag.
std::vector<std::vector<BYTE>> DecodeThroughDriver(const AviKscrStream& stream);
