/*
 * Computes the picture's rectangle from the size mode and the two sizes, without keeping state.
 */
#include "PreviewLayout.h"

namespace {

// A picture larger than the area gets negative offsets: 1280 wide in 800 gives left -240, cropping
// both sides equally.
RECT Centred(LONG clientWidth, LONG clientHeight, LONG width, LONG height)
{
    RECT rc;
    rc.left = (clientWidth - width) / 2;
    rc.top = (clientHeight - height) / 2;
    rc.right = rc.left + width;
    rc.bottom = rc.top + height;
    return rc;
}

} // namespace

bool IsPreviewSizeMode(long sizeMode)
{
    return sizeMode >= 0 && sizeMode <= 5;
}

RECT PreviewRect(long sizeMode, LONG clientWidth, LONG clientHeight, LONG videoWidth, LONG videoHeight)
{
    if (sizeMode == 1 || videoWidth <= 0 || videoHeight <= 0)
    {
        RECT whole = {0, 0, clientWidth, clientHeight};
        return whole;
    }
    if (sizeMode == 0)
    {
        // The largest picture that fits, with the video's proportions.
        LONG width = clientWidth;
        // For 1920 x 1080 video in 800 x 300, the full width needs a height of 450, so the height
        // becomes 300 and the width 533.
        LONG height = MulDiv(clientWidth, videoHeight, videoWidth);
        if (height > clientHeight)
        {
            height = clientHeight;
            width = MulDiv(clientHeight, videoWidth, videoHeight);
        }
        return Centred(clientWidth, clientHeight, width, height);
    }
    static const int kPercent[] = {100, 100, 100, 75, 50, 200};
    // An unknown mode falls back to 100 %.
    const int percent = kPercent[IsPreviewSizeMode(sizeMode) ? sizeMode : 2];
    return Centred(clientWidth, clientHeight, MulDiv(videoWidth, percent, 100), MulDiv(videoHeight, percent, 100));
}
