// The media type of a coded Qel speech stream, as the encoder offers it and the decoder takes it.
#pragma once

#include <streams.h>

// {0000514B-0000-0010-8000-00AA00389B71}: the WAVE format tag 0x514B as a subtype.
extern const GUID MEDIASUBTYPE_KQEL;

// Audio, KQEL, FORMAT_WaveFormatEx.
bool IsKqelMediaType(const AM_MEDIA_TYPE& mt);
