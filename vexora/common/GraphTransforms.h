// Putting a transform filter on a path of a graph while it is put together, and the decoder
// that turns a coded sound path back into PCM.
#pragma once

#include <streams.h>

// Adds the filter to the graph, connects pOut to its first free input (directly, or else with
// whatever filters the graph puts between them) and gives its first free output in *ppNext
// (with a reference).
enum class TransformConnection
{
    Direct,
    Completed
};
HRESULT AddTransform(IGraphBuilder* pGraph, IBaseFilter* pFilter, LPCWSTR name, IPin* pOut, IPin** ppNext,
                     TransformConnection connection = TransformConnection::Direct);
// The same with a new filter of the class.
HRESULT AddTransform(IGraphBuilder* pGraph, REFCLSID clsid, LPCWSTR name, IPin* pOut, IPin** ppNext);

// Decodes the sound leaving pOut, coded with the format tag, back to PCM: the speech codec's
// own decoder filter, the platform's ACM wrapper for every other codec. A PCM path is given
// back as it is. *ppNext is the pin where the decoded path goes on (with a reference).
HRESULT AddSoundDecoder(IGraphBuilder* pGraph, IPin* pOut, WORD formatTag, IPin** ppNext);
