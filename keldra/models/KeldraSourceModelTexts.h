// The source model's texts, which its sources share (CKeldraSourceModel*.cpp).
#pragma once

#include "CVxStringDepository.h"

enum SourceText
{
    NoVideoDeviceText = 0,
    NoAudioDeviceText = 1,
    VideoSizeText = 2,
    DefaultRendererText = 3,
    FirstTapText = 4,
    AudioInputsText = 7,
    LibraryText = 8,
    ScreenCaptureText = 9
};

const CVxStringDepository& SourceTexts();
