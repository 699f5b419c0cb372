// Allocation helpers for AM_MEDIA_TYPE: format blocks and whole media types live in task
// memory (CoTaskMemAlloc), as DirectShow hands them between filters.
#pragma once

#include "BasePlatform.h"

// Frees the format block and the held interface; the structure itself stays.
void WINAPI FreeMediaType(AM_MEDIA_TYPE& mt);
// Frees a media type created by CreateMediaType (or by a pin enumerator), with its format.
void WINAPI DeleteMediaType(AM_MEDIA_TYPE* pmt);
// Deep copy: a new format block and an added reference on the held interface.
HRESULT WINAPI CopyMediaType(AM_MEDIA_TYPE* pmtTarget, const AM_MEDIA_TYPE* pmtSource);
// A new task-memory media type copied from the source; NULL when out of memory.
AM_MEDIA_TYPE* WINAPI CreateMediaType(const AM_MEDIA_TYPE* pSrc);
