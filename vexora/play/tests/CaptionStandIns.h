// What the caption tests put in the platform's place, in the test's apartment while they live: a
// Line 21 decoder under the platform decoder's class id that records every caption state it is
// given and draws a small picture, and a source of a file type of its own, registered in the
// prefix by the bytes its files start with (the key is taken away again), that pushes a picture
// of the known animation's colours beside a Line 21 stream, as a file carrying closed captions
// would. No file format the toolkit reads carries a caption stream.
#pragma once

#include <streams.h>

#include <string>
#include <vector>

#include "ComPtr.h"
#include "Line21Decoder.h"
#include "StandInClassFactory.h"

// The decoder filters made in the apartment, in the order made.
class Line21DecoderStandIn : public StandInClassFactory
{
public:
    Line21DecoderStandIn();

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    // The states the last decoder made was given, in order.
    std::vector<AM_LINE21_CCSTATE> StatesGiven() const;
    // Captions decoded by the last decoder made.
    long SamplesDecoded() const;

private:
    std::vector<ComPtr<IUnknown>> m_made;
};

// The captioned source, opened by the name of any file that starts with CaptionedSource::kFileMark.
class CaptionedSource : public StandInClassFactory
{
public:
    static const char kFileMark[];
    // Frames of the picture (and captions) a second; the stream lasts `seconds`.
    static constexpr int kFramesPerSecond = 10;
    // The picture's size; it is RGB24, which the platform's renderer draws as it is.
    static constexpr LONG kPictureWidth = 64;
    static constexpr LONG kPictureHeight = 48;

    explicit CaptionedSource(int seconds);
    ~CaptionedSource() override;

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pOuter, REFIID riid, void** ppv) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    // Whether the file type's keys were made (the tests cannot run without them).
    bool FileTypeRegistered() const { return m_keysMade; }

private:
    int m_seconds;
    bool m_keysMade = false;
};
