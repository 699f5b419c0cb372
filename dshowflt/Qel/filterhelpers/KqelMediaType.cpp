/*
 * Defines the coded stream's subtype and matches media types by three GUIDs, without reading the
 * format block.
 */
#include "KqelMediaType.h"

const GUID MEDIASUBTYPE_KQEL = {0x0000514B, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

bool IsKqelMediaType(const AM_MEDIA_TYPE& mt)
{
    return IsEqualGUID(mt.majortype, MEDIATYPE_Audio) && IsEqualGUID(mt.subtype, MEDIASUBTYPE_KQEL) &&
           IsEqualGUID(mt.formattype, FORMAT_WaveFormatEx);
}
