/*
 * Maps a bit depth to the address of a constant subtype GUID, so the caller has nothing to free.
 */
#include "RgbSubtype.h"

const GUID* K_RgbSubtype(WORD bitCount)
{
    switch (bitCount)
    {
    case 1:
        return &MEDIASUBTYPE_RGB1;
    case 4:
        return &MEDIASUBTYPE_RGB4;
    case 8:
        return &MEDIASUBTYPE_RGB8;
    case 16:
        return &MEDIASUBTYPE_RGB555;
    case 24:
        return &MEDIASUBTYPE_RGB24;
    case 32:
        return &MEDIASUBTYPE_RGB32;
    default:
        return NULL;
    }
}
