// The platform's video renderer as a mixer of pictures. Its default video renderer (made by
// CLSID_VideoRendererDefault) is a Video Mixing Renderer where the platform has one; told how many
// streams to mix before anything connects to it, such a renderer offers one input for each and
// lays the pictures of the later inputs over the first one's, leaving out their key colour. It is
// told through IVMRFilterConfig on the VMR-7 (the toolchain's headers declare it) or
// IVMRFilterConfig9 on the VMR-9, declared here in the platform's slot order; only the stream
// count is set.
#pragma once

#include <streams.h>

struct IVMRFilterConfig9 : public IUnknown
{
    // The compositor is an IVMRImageCompositor9; none is ever installed here.
    virtual HRESULT STDMETHODCALLTYPE SetImageCompositor(IUnknown* pCompositor) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetNumberOfStreams(DWORD maxStreams) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetNumberOfStreams(DWORD* pMaxStreams) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetRenderingPrefs(DWORD renderFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRenderingPrefs(DWORD* pRenderFlags) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetRenderingMode(DWORD mode) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRenderingMode(DWORD* pMode) = 0;
};

extern "C" const IID IID_IVMRFilterConfig9;

// A new default video renderer told to mix `streams` pictures, once it offers an input for each;
// the renderer's failure, or E_NOINTERFACE when it cannot mix that many, otherwise.
HRESULT CreateMixingRenderer(DWORD streams, IBaseFilter** ppRenderer);
