// Construction, geometry and settings of the codec object.
#include "ScrCodec.h"

#include "ScrPlatform.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace {
constexpr int32_t kMaxSpacing = 150;
constexpr uint8_t kDefaultQuality = 2;
constexpr uint8_t kMinQuality = 1;
constexpr uint8_t kMaxQuality = 9;
constexpr int32_t kBitsPerPixel = 24;
// Frame coordinates are 16-bit.
constexpr int32_t kMaxEncodedSide = 65535;
constexpr const char* kSpacingValue = "KeyFrameSpacing";
constexpr const char* kQualityValue = "QFactor";
// More workers than this gain little: deflate is then no longer the bottleneck.
constexpr int32_t kMaxWorkers = 4;
// Below this many changed pixels in a frame, handing its rectangles to the
// pool costs about what it saves (waking the threads, copying their streams
// into place): frames of 2 to 64 noise squares on a 1920x1080 picture with
// four workers took 0.8-1.0x the one-thread time up to about 16,000 changed
// pixels and mostly 1.1-3x from 32,000 on.
constexpr int64_t kWorkerThresholdPixels = 32768;

// Never more workers than the machine has cores: a worker without a core of
// its own only makes the others wait.
int32_t WorkerLimit()
{
    return static_cast<int32_t>(std::min<unsigned>(ScrUsableCores(), kMaxWorkers));
}
} // namespace

CScrCodec::CScrCodec()
    : m_tracer(this), m_search(m_tracer), m_workerCount(WorkerLimit()), m_workerThreshold(kWorkerThresholdPixels)
{
    const CScrTracer::Call call(m_tracer, "constructor");
}

CScrCodec::~CScrCodec()
{
    const CScrTracer::Call call(m_tracer, "destructor");
}

int32_t CScrCodec::InitGeometry(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t maxSide, bool allocate)
{
    if (width < 1 || height < 1 || width > maxSide || height > maxSide || bitsPerPixel != kBitsPerPixel)
        return SCR_E_INVALIDARG;
    const int64_t stride = ((int64_t{width} * kBitsPerPixel + 31) >> 3) & ~int64_t{3};
    const int64_t imageSize = stride * height;
    if (imageSize > INT32_MAX)
        return SCR_E_INVALIDARG;
    m_width = width;
    m_height = height;
    m_bitsPerPixel = bitsPerPixel;
    m_stride = static_cast<int32_t>(stride);
    m_imageSize = static_cast<uint32_t>(imageSize);
    m_frameBuffer.reset();
    if (!allocate)
        return SCR_OK;
    return EnsureFrameBuffer() ? SCR_OK : SCR_E_OUTOFMEMORY;
}

bool CScrCodec::EnsureFrameBuffer()
{
    if (!m_frameBuffer)
        m_frameBuffer.reset(new (std::nothrow) uint8_t[m_imageSize]());
    return m_frameBuffer != nullptr;
}

int32_t CScrCodec::ScrInitEncoder(int32_t width, int32_t height, int32_t bitsPerPixel)
{
    const CScrTracer::Call call(m_tracer, "ScrInitEncoder");
    m_pool.Release();
    m_workers.Stop();
    m_workerOutput.clear();
    return InitGeometry(width, height, bitsPerPixel, kMaxEncodedSide, true);
}

int32_t CScrCodec::ScrInitDecoder(int32_t width, int32_t height, int32_t bitsPerPixel)
{
    const CScrTracer::Call call(m_tracer, "ScrInitDecoder");
    // The picture is made when a first frame's picture data starts: a format block may claim any
    // size, and a stream of garbage frames then costs nothing.
    return InitGeometry(width, height, bitsPerPixel, INT32_MAX, false);
}

void CScrCodec::SetWorkerCount(int32_t workers)
{
    const CScrTracer::Call call(m_tracer, "SetWorkerCount");
    m_workerCount = workers < 1 ? WorkerLimit() : std::min(workers, WorkerLimit());
    m_workers.Stop();
    m_workerOutput.clear();
}

int32_t CScrCodec::ScrSetKeyFrameSpacing(int32_t spacing)
{
    const CScrTracer::Call call(m_tracer, "ScrSetKeyFrameSpacing");
    m_keyFrameSpacing = spacing < 0 ? 0 : spacing;
    if (m_framesSinceKeyFrame > m_keyFrameSpacing)
        m_framesSinceKeyFrame = m_keyFrameSpacing;
    return SCR_OK;
}

int32_t CScrCodec::ScrGetKeyFrameSpacing(int32_t* spacing)
{
    const CScrTracer::Call call(m_tracer, "ScrGetKeyFrameSpacing");
    if (!spacing)
        return SCR_E_INVALIDARG;
    *spacing = m_keyFrameSpacing;
    return SCR_OK;
}

int32_t CScrCodec::ScrSetEncodingQuality(int32_t quality)
{
    const CScrTracer::Call call(m_tracer, "ScrSetEncodingQuality");
    const auto factor = static_cast<uint8_t>(quality & 0xFF);
    if (factor < kMinQuality || factor > kMaxQuality)
        return SCR_E_BADQUALITY;
    m_qFactor = factor;
    return SCR_OK;
}

int32_t CScrCodec::ScrGetEncodingQuality(uint8_t* quality)
{
    const CScrTracer::Call call(m_tracer, "ScrGetEncodingQuality");
    if (!quality)
        return SCR_E_INVALIDARG;
    *quality = m_qFactor;
    return SCR_OK;
}

int32_t CScrCodec::RetrieveRegSettings(const char* keyPath)
{
    const CScrTracer::Call call(m_tracer, "RetrieveRegSettings");
    // A missing key or value leaves the default.
    uint32_t spacing = 0;
    uint32_t quality = kDefaultQuality;
    if (keyPath)
    {
        ScrRegReadDword(keyPath, kSpacingValue, &spacing);
        ScrRegReadDword(keyPath, kQualityValue, &quality);
    }
    const auto signedSpacing = static_cast<int32_t>(spacing);
    m_keyFrameSpacing = signedSpacing < 0 ? 0 : (signedSpacing > kMaxSpacing ? kMaxSpacing : signedSpacing);
    const auto factor = static_cast<uint8_t>(quality & 0xFF);
    m_qFactor = factor < kMinQuality ? kMinQuality : (factor > kMaxQuality ? kMaxQuality : factor);
    return SCR_OK;
}

int32_t CScrCodec::WriteRegSettings(const char* keyPath)
{
    const CScrTracer::Call call(m_tracer, "WriteRegSettings");
    if (!keyPath || !*keyPath)
        return SCR_OK;
    const ScrRegDword values[] = {{kSpacingValue, static_cast<uint32_t>(m_keyFrameSpacing)},
                                  {kQualityValue, m_qFactor}};
    ScrRegWriteDwords(keyPath, values, 2);
    return SCR_OK;
}

int32_t CScrCodec::ScrStartEncoding()
{
    const CScrTracer::Call call(m_tracer, "ScrStartEncoding");
    m_framesSinceKeyFrame = m_keyFrameSpacing;
    return SCR_OK;
}

int32_t CScrCodec::ScrStopEncoding()
{
    const CScrTracer::Call call(m_tracer, "ScrStopEncoding");
    return SCR_OK;
}

int32_t CScrCodec::ScrStartDecoding()
{
    const CScrTracer::Call call(m_tracer, "ScrStartDecoding");
    return SCR_OK;
}

int32_t CScrCodec::ScrStopDecoding()
{
    const CScrTracer::Call call(m_tracer, "ScrStopDecoding");
    return SCR_OK;
}
