// The codec filters in real graphs: the modules registered into the test
// prefix and created through COM, test pictures and types for the shared
// test source and sink.
#pragma once

#include <streams.h>

#include "ComApartment.h"
#include "ScrKscrDecoding.h"
#include "ScrKscrSubtype.h"
#include "ScrTestPictures.h"
#include "TestSample.h"

#include <string>
#include <vector>

extern const CLSID CLSID_ScrEncoder;

// The test sources deliver 30 frames per second.
const REFERENCE_TIME kScrFrameTime = 333333;

// COM for the test's thread, and the two filter modules registered once.
class ScrFilterModules
{
public:
    static HRESULT Register();
    // Loads a module from the build tree and runs its DllRegisterServer.
    static HRESULT RegisterModule(const char* unixPath);

private:
    ComApartment m_com;
};

// An uncompressed video type of the given geometry at kScrFrameTime.
CMediaType RgbVideoType(LONG width, LONG height, WORD bitCount, const GUID& subtype);
// Whole test pictures as samples, all sync points.
std::vector<TestSample> PictureSamples(const ScrTestPictures& pictures, int frames);
