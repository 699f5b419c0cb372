// A thumbnail made from what a grab delivered: the media type's format block (a
// VIDEOINFOHEADER) and the frame's pixel bytes, 24-bit bottom-up rows.
#pragma once

#include "CKeldraSafeArray.h"

class CVxMemMappedRGBBmp;

// Builds the bitmap from the format's width and height and the frame's rows. A format without a
// usable size, or a frame with fewer bytes than its rows need, throws CVxException "Failed to
// generate thumbnail." and leaves the bitmap as it was.
void KeldraCreateThumbnail(CKeldraSafeArray& format, CKeldraSafeArray& bits, CVxMemMappedRGBBmp& bitmap);
