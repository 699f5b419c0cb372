// The codec filters in real graphs: the modules registered into the test
// prefix and created through COM, graphs built from them and the test
// filters, run to completion.
#pragma once

#include <streams.h>

#include "CScrTestSink.h"
#include "CScrTestSource.h"
#include "ScrTestPictures.h"

#include <string>
#include <vector>

extern const CLSID CLSID_ScrEncoder;
extern const CLSID CLSID_ScrDecoder;
extern const GUID MEDIASUBTYPE_ScrKscr;

// COM for the test's thread, and the two filter modules registered once.
class ScrFilterModules
{
public:
    ScrFilterModules();
    ~ScrFilterModules();
    ScrFilterModules(const ScrFilterModules&) = delete;
    ScrFilterModules& operator=(const ScrFilterModules&) = delete;

    static HRESULT Register();
    // Loads a module from the build tree and runs its DllRegisterServer.
    static HRESULT RegisterModule(const char* unixPath);

private:
    HRESULT m_com;
};

// A filter created through COM; null when it cannot be made.
IBaseFilter* CreateFilter(REFCLSID clsid);
IPin* FindPin(IBaseFilter* pFilter, const wchar_t* id);
IPin* PinByDirection(IBaseFilter* pFilter, PIN_DIRECTION direction, int index = 0);

// An uncompressed video type of the given geometry.
CMediaType RgbVideoType(LONG width, LONG height, WORD bitCount, const GUID& subtype);
// Whole test pictures as samples, all sync points.
std::vector<ScrTestSample> PictureSamples(const ScrTestPictures& pictures, int frames);

class ScrTestGraph
{
public:
    ScrTestGraph();
    ~ScrTestGraph();
    ScrTestGraph(const ScrTestGraph&) = delete;
    ScrTestGraph& operator=(const ScrTestGraph&) = delete;

    IGraphBuilder* Builder() { return m_pGraph; }
    HRESULT Add(IBaseFilter* pFilter, const wchar_t* name);
    // Connects the first output pin of one filter to the first input pin of the next.
    HRESULT Connect(IBaseFilter* pFrom, IBaseFilter* pTo);
    // Runs until EC_COMPLETE (or the time-out) and stops; the event code.
    long RunToCompletion(DWORD ms = 10000);
    HRESULT Stop();

private:
    IGraphBuilder* m_pGraph;
};
