/*
 * Makes a 16 by 15 icon from each of two bitmaps, with one grey as the mask colour for both, and
 * hands the pair to the button.
 */
#include "PlayerMuteButton.h"

#include "VxPictureFunctions.h"

namespace {

const int kMuteIconWidth = 16;
const int kMuteIconHeight = 15;
const COLORREF kMuteIconMask = RGB(192, 192, 192);

} // namespace

void ShowPlayerMuteFace(CVxButton& button, UINT face, UINT pushedFace)
{
    button.SetIconHandles(kMuteIconWidth, kMuteIconHeight,
                          CreateIconFromBitmap(face, kMuteIconWidth, kMuteIconHeight, kMuteIconMask),
                          CreateIconFromBitmap(pushedFace, kMuteIconWidth, kMuteIconHeight, kMuteIconMask));
}
