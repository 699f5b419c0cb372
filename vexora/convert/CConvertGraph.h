// The DirectShow graph of one conversion run: the source filter, for each stream the target asks
// for the decoders that turn the source's stream into what the target accepts and the selected
// processors of the stream's kind, and the target filter. The source and target filters belong to the caller; the graph adds them
// for its life and removes them, with everything it added, when it is torn down.
#pragma once

#include <streams.h>

#include <vector>

#include "ComPtr.h"

class CProcessorList;

// What one input pin of the target accepts: the first source stream of this major type not yet
// taken is read; a null subtype takes it as it is, RGB24 or PCM decodes it.
struct ConvertStreamRequest
{
    GUID major = GUID_NULL;
    GUID subtype = GUID_NULL;
    // The target's input pin, counted among its input pins.
    int targetPin = 0;
};

struct ConvertGraphPlan
{
    IBaseFilter* source = NULL;
    IBaseFilter* target = NULL;
    std::vector<ConvertStreamRequest> streams;
    CProcessorList* audioProcessors = NULL;
    CProcessorList* videoProcessors = NULL;
};

// A conversion into a file: every stream of the source goes into the writer, video streams
// first, each compressed by the compressor of its kind when one is given (decoded first), else
// as it arrives.
struct ConvertFilePlan
{
    IBaseFilter* source = NULL;
    IBaseFilter* writer = NULL;
    IBaseFilter* videoCompressor = NULL;
    // Sound: compressed by the ACM codec of the tag, or by the filter.
    WORD acmFormatTag = 0;
    IBaseFilter* audioCompressor = NULL;
};

class CConvertGraph
{
public:
    CConvertGraph() = default;
    ~CConvertGraph();
    CConvertGraph(const CConvertGraph&) = delete;
    CConvertGraph& operator=(const CConvertGraph&) = delete;

    HRESULT Build(const ConvertGraphPlan& plan);
    HRESULT BuildToFile(const ConvertFilePlan& plan);
    // Runs from the first sample; a failed run leaves every filter stopped.
    HRESULT Run();
    HRESULT Stop();
    // Stops a run into a file and answers how the writer finished it: the graph pauses, the
    // writer stops by itself, closing the file (which fails on a full disk: the platform's
    // graph does not pass a filter's failure on, and stopping the writer of a running graph
    // alone would have the graph pause it again, opening the file anew), then the rest stops.
    HRESULT StopWriter(IBaseFilter* pWriter);
    // Whether the graph runs and has not reported its end (or an abort) since it was started.
    bool IsRunning();
    // The HRESULT of an abort reported since the run started (a write failure), or S_OK.
    HRESULT Failure() const { return m_failure; }
    // Stops the graph and takes every filter out of it.
    void Teardown();

    bool IsBuilt() const { return static_cast<bool>(m_graph); }

private:
    HRESULT CreateGraph();
    // A source stream into the writer, through the compressor of its kind when there is one.
    HRESULT WriteStream(const ConvertFilePlan& plan, IPin* pOut, const CMediaType& type);
    HRESULT AddTransform(REFCLSID clsid, LPCWSTR name, IPin* pOut, IPin** ppNext);
    HRESULT AddTransform(IBaseFilter* pFilter, LPCWSTR name, IPin* pOut, IPin** ppNext);
    HRESULT DecodeVideo(IPin* pOut, const CMediaType& type, IPin** ppNext);
    HRESULT DecodeAudio(IPin* pOut, const CMediaType& type, IPin** ppNext);
    HRESULT ConnectStream(const ConvertGraphPlan& plan, const ConvertStreamRequest& request);
    // Stops the graph and then every filter in it, as a failed run under the platform may
    // leave some running.
    void StopAll();

    ComPtr<IGraphBuilder> m_graph;
    ComPtr<IMediaControl> m_control;
    ComPtr<IMediaEvent> m_events;
    bool m_running = false;
    HRESULT m_failure = S_OK;
};
