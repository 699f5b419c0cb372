// The rules of the compressor lists the dialogs show: our own codecs come first, and a few codecs
// the platform lists are kept in the list but may not be chosen, because recordings made with
// them fail or cannot be played back by the program.
#pragma once

#include "CString.h"
#include "IVxEnumeration.h"
#include "KfwTypes.h"

// Entry 0 (no compressor) stays. The entries whose text holds our maker's word move to the front
// (entry 1 is never moved by that pass, and the others are not kept in their order), then our own
// video codecs take indices 1, 2, ... in our order of preference.
void KeldraOrderVideoCompressors(IVxEnumeration<CString>& choices);
// As for video, without the preferred codecs.
void KeldraOrderAudioCompressors(IVxEnumeration<CString>& choices);
// The join's lists: every entry from index 1 on whose text holds the maker's word moves forward in
// turn (so maker entries keep their order), then, for video, our own codecs take indices 1, 2, ...
// as above.
void KeldraOrderJoinVideoCompressors(IVxEnumeration<CString>& choices);
void KeldraOrderJoinAudioCompressors(IVxEnumeration<CString>& choices);

// FALSE for a hidden codec's friendly name, compared exactly and with case.
BOOL KeldraIsVideoCompressorAllowed(const CString& name);
BOOL KeldraIsAudioCompressorAllowed(const CString& name);
