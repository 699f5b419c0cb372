// Test file sink for the platform's AVI mux, which writes through an IStream
// taken from the downstream input pin: the input pin takes MEDIATYPE_Stream
// and answers IStream over a file. The file is opened when the graph pauses
// and closed by CloseFile after the graph's Stop (the mux finishes the file
// in its own Stop).
#pragma once

#include <streams.h>

#include <string>

class CScrStreamSinkInputPin;

class CScrStreamSink : public CBaseFilter, public IAMFilterMiscFlags
{
public:
    // The caller holds one reference; Release deletes it.
    static CScrStreamSink* Create(const std::wstring& path);
    ~CScrStreamSink() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    void CloseFile();

private:
    friend class CScrStreamSinkInputPin;
    CScrStreamSink(const std::wstring& path, HRESULT* phr);

    CCritSec m_csFilter;
    std::wstring m_path;
    CScrStreamSinkInputPin* m_pInput;
};
