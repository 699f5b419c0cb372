// The media type a stream of an AVI file is offered with: video as VIDEOINFOHEADER (an RGB
// subtype of fixed sample size for BI_RGB, and for BI_BITFIELDS with masks of RGB565 or, as BI_RGB,
// the masks BI_RGB means; the FOURCC's subtype otherwise), audio as WAVEFORMATEX (the format tag's
// subtype). An uncompressed picture's block is rewritten to a 40-byte header with its masks and
// colour table right behind it, wherever the file's larger header put the table, so that the
// platform's renderer (which reads the table at the header's size) and the colour converter read
// the same colours; a coded picture's block is the file's own. A stream IsOfferableStream refuses
// (a header or colour table its block does not hold, a picture its frames do not hold, no block
// alignment, a duration past a media time), or another stream type, is refused.
#pragma once

#include <streams.h>

#include "AviStream.h"

HRESULT AviStreamMediaType(const AviStream& stream, CMediaType& type);
