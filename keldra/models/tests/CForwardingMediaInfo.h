// A media information object for the cases the real one cannot produce: it forwards every call
// to a real object, and a test overrides the few calls whose answer it scripts.
#pragma once

#include <windows.h>

#include "CForwardingDispatch.h"
#include "VexoraCapture.h"

class CForwardingMediaInfo : public CForwardingDispatch<IVexoraMediaInfo, &IID_IVexoraMediaInfo>
{
public:
    explicit CForwardingMediaInfo(IVexoraMediaInfo* pReal) : CForwardingDispatch(pReal) {}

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
};
