// What the mixing caption tests put in the platform's place, in the test's apartment while it
// lives: a video renderer under the platform's default renderer's class id that, told through a
// Video Mixing Renderer's configuration interface (the VMR-7's or the VMR-9's, as the test says)
// to mix two streams before anything connects to it, offers two inputs, as the platform's mixing
// renderer does. Each input takes RGB24 pictures, holds each until its time as a renderer does and
// records what reached it; the renderer has no window.
#pragma once

#include <streams.h>

#include <vector>

#include "ComPtr.h"
#include "StandInClassFactory.h"

class MixingRendererStandIn : public StandInClassFactory
{
public:
    enum class Config
    {
        Vmr7,
        Vmr9
    };

    // What one input presented so far: how many pictures, and the first pixel (B, G, R) of the
    // latest.
    struct Presented
    {
        long pictures = 0;
        BYTE firstPixel[3] = {0, 0, 0};
    };

    explicit MixingRendererStandIn(Config config);

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    size_t RenderersMade() const { return m_made.size(); }
    // The inputs of the last renderer made (0 when none was).
    int Inputs() const;
    // What input n of the last renderer made presented.
    Presented PresentedBy(int input) const;

private:
    Config m_config;
    std::vector<ComPtr<IBaseFilter>> m_made;
};
