// The base of the toolkit's file writers: a renderer that writes what its input pins receive
// into the file named through IFileSinkFilter. The file is opened when the filter pauses from
// stopped and finished when it stops; every connected pin is one stream, numbered in pin
// order. It answers IAMFilterMiscFlags as a renderer, so the graph waits for its EC_COMPLETE,
// which it sends once every stream has ended and the graph runs: a source pushes while the graph
// pauses, and the graph takes no completion before it runs. A failed write stops the writing, is
// reported as EC_ERRORABORT and is returned to every later sample.
#pragma once

#include <streams.h>

#include <string>
#include <vector>

#include "CFileSinkInputPin.h"

class CFileSinkFilter : public CBaseFilter, public IFileSinkFilter, public IAMFilterMiscFlags
{
public:
    ~CFileSinkFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    int GetPinCount() override;
    CBasePin* GetPin(int n) override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME tStart) override;

    // IFileSinkFilter: the name is taken only while stopped.
    STDMETHODIMP SetFileName(LPCOLESTR pszFileName, const AM_MEDIA_TYPE* pmt) override;
    STDMETHODIMP GetCurFile(LPOLESTR* ppszFileName, AM_MEDIA_TYPE* pmt) override;

    // IAMFilterMiscFlags
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    // From the pins.
    virtual HRESULT CheckInputType(const CMediaType* pmt) = 0;
    void PinConnected();
    HRESULT ReceiveSample(CFileSinkInputPin* pPin, IMediaSample* pSample);
    HRESULT EndOfStream(CFileSinkInputPin* pPin);

protected:
    // A filter with one input pin, or with up to `maxPins` pins of which one stays free.
    CFileSinkFilter(LPCTSTR pName, LPUNKNOWN pUnk, REFCLSID clsid, int maxPins, HRESULT* phr);

    // Opens the file for the connected pins (streams 0..n-1, in pin order).
    virtual HRESULT OpenFile(const std::wstring& path, const std::vector<CFileSinkInputPin*>& streams) = 0;
    virtual HRESULT WriteSample(int stream, IMediaSample* pSample) = 0;
    virtual HRESULT StreamEnded(int) { return S_OK; }
    // Finishes the file; with `failed` (a write failed) it keeps what was written completely.
    virtual HRESULT CloseFile(bool failed) = 0;

    // Stream count of the running file.
    int StreamCount() const { return static_cast<int>(m_streams.size()); }
    CFileSinkInputPin* StreamPin(int stream) const { return m_streams[stream]; }

private:
    HRESULT AddPin();
    void Fail(HRESULT hr);

    CCritSec m_csFilter;
    // Held while the file is written, opened or closed.
    CCritSec m_csWrite;
    const int m_maxPins;
    std::vector<CFileSinkInputPin*> m_pins;
    std::vector<CFileSinkInputPin*> m_streams;
    std::wstring m_fileName;
    HRESULT m_hrWrite;
    std::vector<bool> m_ended;
    bool m_open;
    CCompletionReporter m_completion;
};
