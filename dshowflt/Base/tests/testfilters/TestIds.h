// Identities and the media type of the test filters.
#pragma once

#include <streams.h>

#include "TestFilters.h"

// The source's class id (CLSID_TestSource) and the library's (LIBID_KovaTestFiltersLib) come
// from the type library. {8D3A0002-...}: dynamic transform, {...0003}: sink, {...0004}: copy
// transform, {...0005}: About page.
extern const CLSID CLSID_TestDynamicTransform;
extern const CLSID CLSID_TestSink;
extern const CLSID CLSID_TestCopyTransform;
extern const CLSID CLSID_TestAboutPage;

const REFERENCE_TIME TEST_FRAME_TIME = 400000; // 25 frames per second
const LONG TEST_WIDTH = 16;
const LONG TEST_HEIGHT = 16;

// Uncompressed video of the test size with the given RGB subtype and depth.
HRESULT MakeTestVideoType(CMediaType* pmt, const GUID& subtype, WORD bitCount);
