#include "PlayerUnrenderedStreams.h"

#include "CVxBstr.h"
#include "VxHResult.h"
#include "VexoraValues.h"

namespace {

// Whether each of the code's four bytes is a printable character (a space among them, as in
// "Y8  ").
bool IsPrintableFourCC(DWORD code)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        const DWORD letter = (code >> shift) & 0xFF;
        if (letter < 0x20 || letter > 0x7E)
            return false;
    }
    return true;
}

} // namespace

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
        const DWORD code = static_cast<DWORD>(fourCC);
        CString text;
        if (!IsPrintableFourCC(code))
        {
            // A code that is no four letters (the run-length codes 1 and 2, say) is told as the
            // number it is: its bytes would show as control characters, or end the text early.
            CString format = texts.videoCodecFourCC;
            format.Replace("%c%c%c%c", "0x%08lX");
            text.Format(format, static_cast<unsigned long>(code));
            return text;
        }
        // The letters lowest byte first, as the code reads in a file.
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
