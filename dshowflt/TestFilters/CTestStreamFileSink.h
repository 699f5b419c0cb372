// Test file sink for a multiplexer that writes through an IStream taken from the downstream
// input pin (as the platform's AVI mux does): the input pin (CTestStreamFilePin) takes
// MEDIATYPE_Stream and answers IStream over a file. The file is opened when the graph pauses
// and closed by CloseFile after the graph's Stop (the mux finishes the file in its own Stop).
#pragma once

#include <streams.h>

#include <string>

class CTestStreamFilePin;

class CTestStreamFileSink : public CBaseFilter, public IAMFilterMiscFlags
{
public:
    // The sink writing `path`, with one reference for the caller, or NULL.
    static CTestStreamFileSink* Create(const std::wstring& path);
    ~CTestStreamFileSink() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override;
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }

    const std::wstring& Path() const { return m_path; }
    void CloseFile();

private:
    CTestStreamFileSink(const std::wstring& path, HRESULT* phr);

    CCritSec m_csFilter;
    const std::wstring m_path;
    CTestStreamFilePin* m_pPin;
};
