// The mute button's face in the player and the audio replacer.
#pragma once

#include "CVxButton.h"

// The button shows the bitmap `face` (muted or sound), and `pushedFace` while it is pressed.
void ShowPlayerMuteFace(CVxButton& button, UINT face, UINT pushedFace);
