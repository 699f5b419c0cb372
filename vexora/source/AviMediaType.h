// The media type a stream of an AVI file is offered with: video as VIDEOINFOHEADER (an RGB
// subtype of fixed sample size for BI_RGB, and for BI_BITFIELDS with masks of RGB565 or, as BI_RGB,
// the masks BI_RGB means; the FOURCC's subtype otherwise), audio as WAVEFORMATEX (the format tag's
// subtype). A stream IsOfferableStream refuses (a picture its frames do not hold, no block
// alignment, a duration past a media time), a format block too short for its header, or another
// stream type, is refused.
#pragma once

#include <streams.h>

#include "AviStream.h"

HRESULT AviStreamMediaType(const AviStream& stream, CMediaType& type);
