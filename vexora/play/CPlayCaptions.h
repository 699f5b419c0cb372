// The closed captions of a played source. A caption stream goes through the platform's Line 21
// decoder, which draws a frame-sized picture on a key colour: mixed into the video picture where
// the picture's renderer takes a second input, else drawn by a renderer of its own. The decoder's
// drawing is turned on and off; a renderer of their own shows the captions in its own window only
// while captions are on and the picture has a window, as a child of that window over the
// picture's lower part (as wide as the picture, in the captions' proportions), and is never a
// window of its own on the screen. Lives as long as the graph it renders into.
#pragma once

#include <streams.h>

#include "ComPtr.h"
#include "Line21Decoder.h"

class CPlayCaptions
{
public:
    // A new Line 21 decoder (none when no decoder is registered).
    static HRESULT CreateDecoder(ComPtr<IBaseFilter>& decoder);

    // Connects the caption stream to the decoder and its picture to a free input of the mixer
    // (the picture's renderer, when it takes a second stream), else to a renderer of its own; the
    // stream stays unconnected and the decoder goes when the path cannot be made.
    HRESULT Render(IGraphBuilder* pGraph, IPin* pPin, IBaseFilter* pDecoder, IBaseFilter* pMixer);
    // Called for a renderer that draws the captions alone: its window is theirs, hidden until
    // shown over the picture.
    void TakeOwnRenderer(IBaseFilter* pRenderer);

    // Turns the decoder's drawing on or off, in any state of the graph; S_FALSE when no captions
    // render.
    HRESULT Show(bool on);
    // Where the picture is shown: its window (NULL: none) and its place in it.
    void Place(HWND host, const RECT& picture);

    // Hides the captions' own window and lets go of the decoder and the renderer.
    void Teardown();

private:
    // Puts the captions' own window over the picture while captions are on, else (or when that
    // fails) hides it.
    void PlaceOwnWindow();
    HRESULT PutOwnWindowOverPicture();

    ComPtr<IAMLine21Decoder> m_decoder;
    // The window of the renderer that draws the captions alone, where they have one.
    ComPtr<IVideoWindow> m_ownWindow;
    bool m_on = false;
    HWND m_host = NULL;
    RECT m_picture = {0, 0, 0, 0};
};
