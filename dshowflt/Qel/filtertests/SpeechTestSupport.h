// Shared pieces of the speech filter tests: the filter modules loaded from their files, PCM
// test signals and types, and a platform filter graph.
#pragma once

#include <gtest/gtest.h>
#include <streams.h>

#include <string>
#include <vector>

#include "CCollectSink.h"
#include "TestGraph.h"

// A Unix path from the build as Wine sees it (drive Z:).
std::wstring WinePath(const wchar_t *unixPath);

// A filter module loaded from its file; objects are made through its class factory.
class FilterModule {
public:
    explicit FilterModule(const wchar_t *unixPath);
    ~FilterModule();
    FilterModule(const FilterModule &) = delete;
    FilterModule &operator=(const FilterModule &) = delete;

    bool Loaded() const { return m_module != NULL; }
    HRESULT Create(REFCLSID clsid, REFIID iid, void **ppv);
    HRESULT Call(const char *entryPoint);

private:
    HMODULE m_module;
};

// A speech-like test signal: a few harmonics of a gliding pitch under a syllable envelope.
std::vector<double> SpeechLikeSignal(size_t samples, uint32_t rate, double amplitude);
// The signal as PCM bytes (8-bit unsigned around 128, or 16-bit signed little-endian).
std::vector<BYTE> ToPcm(const std::vector<double> &signal, int bits);
std::vector<double> FromPcm(const std::vector<BYTE> &pcm, int bits);
// Signal-to-noise ratio of decoded against original over the original's length, in dB.
double SnrDb(const std::vector<double> &original, const std::vector<double> &decoded);
// Cuts PCM into buffers of the given number of samples (the last one shorter).
std::vector<std::vector<BYTE>> Chunks(const std::vector<BYTE> &pcm, size_t bytesPerChunk);

// An audio PCM media type (subtype PCM, FORMAT_WaveFormatEx) with an 18-byte header.
CMediaType PcmType(WORD channels, DWORD rate, WORD bits);

// A platform filter graph.
class SpeechGraph {
public:
    SpeechGraph();
    ~SpeechGraph();
    SpeechGraph(const SpeechGraph &) = delete;
    SpeechGraph &operator=(const SpeechGraph &) = delete;

    IGraphBuilder *Builder() { return m_graph; }
    IMediaControl *Control() { return m_control; }
    HRESULT Add(IBaseFilter *pFilter, const wchar_t *name) { return m_graph->AddFilter(pFilter, name); }
    HRESULT Connect(IPin *pOut, IPin *pIn) { return m_graph->ConnectDirect(pOut, pIn, NULL); }
    // Runs until the sink has seen the end of the stream (or 10 s pass); true when the graph
    // then reports EC_COMPLETE.
    bool RunToCompletion(CCollectSink *pSink);

private:
    IGraphBuilder *m_graph;
    IMediaControl *m_control;
    IMediaEvent *m_events;
};

// A pin of a filter by its id ("In", "Out"), with a reference.
IPin *FindPin(IBaseFilter *pFilter, const wchar_t *id);
