// KSCR video decoded by the registered decoder filter in a test graph: the
// type a stored stream format makes, and the pictures of its samples. The
// codec's own filter tests and the tests of the programs recording through
// the codec share it.
#pragma once

#include <streams.h>

#include "ComPtr.h"
#include "TestAviParser.h"
#include "TestSample.h"

#include <vector>

extern const CLSID CLSID_ScrDecoder;

// A filter created through COM; empty when it cannot be made.
ComPtr<IBaseFilter> CreateFilter(REFCLSID clsid);

// The type of a KSCR stream: a video info header around the stored bitmap
// header, followed by the codec's format tail, frameTime per frame, samples
// of variable size with temporal compression.
CMediaType MakeKscrType(const BITMAPINFOHEADER& header, const BYTE* tail, size_t tailSize, REFERENCE_TIME frameTime);

// The 24-bit pictures the decoder filter makes of the samples, stamped at the
// type's frame time; a failure when the graph cannot be built or run.
HRESULT DecodeThroughFilter(const CMediaType& type, const std::vector<TestSample>& samples,
                            std::vector<TestSample>& pictures);

// The decoded 24-bit pictures of the first stream's chunks with data, in file order, through the
// registered screen decoder (the platform's AVI splitter does not offer KSCR). The OpenDML index
// carries the key-frame flags; the walked chunks stand in without one.
HRESULT DecodeKscrStream(const ParsedAvi& avi, std::vector<TestSample>& pictures);
