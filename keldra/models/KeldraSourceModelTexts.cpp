#include "KeldraSourceModelTexts.h"

const CVxStringDepository& SourceTexts()
{
    static const CVxStringDepository texts{{NoVideoDeviceText, "<None>"},
                                           {NoAudioDeviceText, "<None>"},
                                           {VideoSizeText, "(%d X %d)"},
                                           {DefaultRendererText, "Default"},
                                           {FirstTapText, "Input"},
                                           {FirstTapText + 1, "Input & Effects"},
                                           {FirstTapText + 2, "Output"},
                                           {AudioInputsText, "audio inputs"},
                                           {LibraryText, "multimedia library"},
                                           {ScreenCaptureText, "Screen capture filter"}};
    return texts;
}
