// Shared pieces of the speech filter tests: the filter modules loaded from their files, PCM
// test signals and types.
#pragma once

#include <gtest/gtest.h>
#include <streams.h>

#include <string>
#include <vector>

#include "ComApartment.h"
#include "TestGraphPins.h"
#include "TestSample.h"

// A filter module loaded from its file; objects are made through its class factory.
class FilterModule
{
public:
    explicit FilterModule(const wchar_t* unixPath);
    ~FilterModule();
    FilterModule(const FilterModule&) = delete;
    FilterModule& operator=(const FilterModule&) = delete;

    bool Loaded() const { return m_module != NULL; }
    HRESULT Create(REFCLSID clsid, REFIID iid, void** ppv);
    HRESULT Call(const char* entryPoint);

private:
    HMODULE m_module;
};

// A speech-like test signal: a few harmonics of a gliding pitch under a syllable envelope.
std::vector<double> SpeechLikeSignal(size_t samples, uint32_t rate, double amplitude);
// The signal as PCM bytes (8-bit unsigned around 128, or 16-bit signed little-endian).
std::vector<BYTE> ToPcm(const std::vector<double>& signal, int bits);
std::vector<double> FromPcm(const std::vector<BYTE>& pcm, int bits);
// Signal-to-noise ratio of decoded against original over the original's length, in dB.
double SnrDb(const std::vector<double>& original, const std::vector<double>& decoded);
// Cuts PCM into buffers of the given number of samples (the last one shorter).
std::vector<std::vector<BYTE>> Chunks(const std::vector<BYTE>& pcm, size_t bytesPerChunk);
// Buffers as test samples, every one a sync point.
std::vector<TestSample> AsSamples(const std::vector<std::vector<BYTE>>& buffers);
// The data of every sample, one after the other.
std::vector<BYTE> JoinedData(const std::vector<TestSample>& samples);

// An audio PCM media type (subtype PCM, FORMAT_WaveFormatEx) with an 18-byte header.
CMediaType PcmType(WORD channels, DWORD rate, WORD bits);
