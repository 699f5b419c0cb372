// A media information object for the cases the real one cannot produce: it forwards every call
// to a real object, and a test overrides the few calls whose answer it scripts. Reference counted
// like a COM object; it answers for IUnknown, IDispatch and IVexoraMediaInfo.
#pragma once

#include <windows.h>

#include "ComPtr.h"
#include "VexoraCapture.h"

class CForwardingMediaInfo : public IVexoraMediaInfo
{
public:
    explicit CForwardingMediaInfo(IVexoraMediaInfo* pReal) : m_real(pReal) {}
    virtual ~CForwardingMediaInfo() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (ppv == NULL)
        {
            return E_POINTER;
        }
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IVexoraMediaInfo)
        {
            *ppv = static_cast<IVexoraMediaInfo*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = NULL;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&m_refs)); }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pCount) override { return m_real->GetTypeInfoCount(pCount); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** ppInfo) override
    {
        return m_real->GetTypeInfo(index, lcid, ppInfo);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override
    {
        return m_real->GetIDsOfNames(riid, names, count, lcid, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO* info, UINT* argError) override
    {
        return m_real->Invoke(id, riid, lcid, flags, params, result, info, argError);
    }
    HRESULT STDMETHODCALLTYPE put_SourceFile(BSTR path) override { return m_real->put_SourceFile(path); }
    HRESULT STDMETHODCALLTYPE get_SourceFile(BSTR* pPath) override { return m_real->get_SourceFile(pPath); }
    HRESULT STDMETHODCALLTYPE get_StreamCount(LONG* pCount) override { return m_real->get_StreamCount(pCount); }
    HRESULT STDMETHODCALLTYPE put_SelectedStream(LONG index) override { return m_real->put_SelectedStream(index); }
    HRESULT STDMETHODCALLTYPE get_SelectedStream(LONG* pIndex) override { return m_real->get_SelectedStream(pIndex); }
    HRESULT STDMETHODCALLTYPE get_MajorType(BSTR* pText) override { return m_real->get_MajorType(pText); }
    HRESULT STDMETHODCALLTYPE get_FormatValue(LONG* pValue) override { return m_real->get_FormatValue(pValue); }
    HRESULT STDMETHODCALLTYPE get_MediaType(IVexoraMediaType** ppType) override
    {
        return m_real->get_MediaType(ppType);
    }
    HRESULT STDMETHODCALLTYPE get_CompressionName(BSTR* pName) override { return m_real->get_CompressionName(pName); }
    HRESULT STDMETHODCALLTYPE get_Duration(double* pSeconds) override { return m_real->get_Duration(pSeconds); }
    HRESULT STDMETHODCALLTYPE get_PlayLength(double* pSeconds) override { return m_real->get_PlayLength(pSeconds); }
    HRESULT STDMETHODCALLTYPE get_FrameWidth(LONG* pWidth) override { return m_real->get_FrameWidth(pWidth); }
    HRESULT STDMETHODCALLTYPE get_FrameHeight(LONG* pHeight) override { return m_real->get_FrameHeight(pHeight); }
    HRESULT STDMETHODCALLTYPE get_FrameCount(LONG* pCount) override { return m_real->get_FrameCount(pCount); }
    HRESULT STDMETHODCALLTYPE get_FrameRate(double* pRate) override { return m_real->get_FrameRate(pRate); }
    HRESULT STDMETHODCALLTYPE get_VideoDataRate(LONG* pBitsPerSecond) override
    {
        return m_real->get_VideoDataRate(pBitsPerSecond);
    }
    HRESULT STDMETHODCALLTYPE get_AudioDataRate(LONG* pBytesPerSecond) override
    {
        return m_real->get_AudioDataRate(pBytesPerSecond);
    }
    HRESULT STDMETHODCALLTYPE get_SampleSize(LONG* pBytes) override { return m_real->get_SampleSize(pBytes); }
    HRESULT STDMETHODCALLTYPE get_SampleRate(LONG* pRate) override { return m_real->get_SampleRate(pRate); }
    HRESULT STDMETHODCALLTYPE get_BitsPerSample(LONG* pBits) override { return m_real->get_BitsPerSample(pBits); }
    HRESULT STDMETHODCALLTYPE get_Channels(LONG* pChannels) override { return m_real->get_Channels(pChannels); }
    HRESULT STDMETHODCALLTYPE Reset() override { return m_real->Reset(); }
    HRESULT STDMETHODCALLTYPE Close() override { return m_real->Close(); }

    // The references taken by callers and not yet given back.
    LONG References() const { return m_refs; }

private:
    ComPtr<IVexoraMediaInfo> m_real;
    LONG m_refs = 0;
};
