// Values the program's own libraries share: answers of its prompts and the scale of its volume
// and balance sliders. The toolkit's values are in VexoraValues.h.
#pragma once

// The overwrite prompt's (CVxOverwriteDlg) answer without its layout bits: the low six bits and
// "apply to all".
enum KeldraOverwriteAnswer
{
    KeldraOverwriteAnswerMask = 0x13F
};

// The application's message box with a check box answers this when Yes was pressed.
enum KeldraCheckedMessageAnswer
{
    KeldraCheckedMessageYes = 100
};

// The volume and balance sliders: one slider step is 100 of the play control's units, and the
// quietest volume the sliders show is -4000, slider step -40.
enum KeldraVolumeScale
{
    KeldraVolumePerSliderStep = 100,
    KeldraQuietestVolume = -4000,
    KeldraQuietestVolumeStep = KeldraQuietestVolume / KeldraVolumePerSliderStep
};
