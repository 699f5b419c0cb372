#include "PlayerUnrenderedStreams.h"

#include "CVxBstr.h"
#include "VxHResult.h"
#include "VexoraValues.h"

CString UnrenderedStreamsText(IVexoraPlayControl* control, const PlayerUnrenderedStreamTexts& texts)
{
    long unrendered = 0;
    VxCheck(control->get_UnrenderedStreams(&unrendered));
    if (unrendered & VexoraPlayVideoStream)
    {
        CVxBstr subtype;
        VxCheck(control->get_UnrenderedVideoSubtype(subtype.Receive()));
        long fourCC = 0;
        VxCheck(control->get_UnrenderedVideoFourCC(&fourCC));
        if (subtype.ToString() == texts.noSubtype)
            return CString();
        if (fourCC == 0)
            return texts.videoCodec;
        // The letters lowest byte first, as the code reads in a file.
        const DWORD code = static_cast<DWORD>(fourCC);
        CString text;
        text.Format(texts.videoCodecFourCC, static_cast<int>(code & 0xFF), static_cast<int>((code >> 8) & 0xFF),
                    static_cast<int>((code >> 16) & 0xFF), static_cast<int>((code >> 24) & 0xFF));
        return text;
    }
    if (unrendered & VexoraPlayAudioStream)
    {
        CVxBstr subtype;
        VxCheck(control->get_UnrenderedAudioSubtype(subtype.Receive()));
        if (subtype.ToString() != texts.noSubtype)
            return texts.audioCodec;
    }
    return CString();
}
