// CScrCodec: the lossless KSCR screen codec. A frame is coded either as a key
// frame (one rectangle covering the whole picture) or as the rectangles whose
// pixels differ from the previous frame, each stored as PNG image data
// without signature and IHDR. Pictures are 24-bit DIBs of a fixed size, rows
// at a stride of 3 x width rounded up to 4 bytes, stored in buffer order.
//
// One object serves one stream in one direction and is used by one thread at
// a time. Inside, the rectangles of a frame with several and enough changed
// pixels are compressed by a pool of worker threads the object owns, started
// when first needed and ended by ScrInitEncoder and the destructor; their
// output is byte for byte that of the calling thread alone. Members return int32 result codes (below), not
// HRESULTs. Each member writes its debugger trace line while someone
// listens (ScrTracer.h).
#pragma once

#include "ScrBlockPool.h"
#include "ScrFrame.h"
#include "ScrRectWorkers.h"
#include "ScrRectSearch.h"
#include "ScrTracer.h"

#include <cstdint>
#include <memory>
#include <vector>

constexpr int32_t SCR_OK = 1;
constexpr int32_t SCR_FAILED = 0;
constexpr int32_t SCR_E_OUTOFMEMORY = -1;
constexpr int32_t SCR_E_INVALIDARG = -13;
constexpr int32_t SCR_E_BADQUALITY = -21;
constexpr int32_t SCR_E_NOTINITIALISED = 21;

// Results of ScrDecode; the decoder filter passes them on as HRESULTs.
constexpr int32_t SCR_DECODE_OK = 0;
constexpr int32_t SCR_DECODE_SHORTKEYFRAME = 122;
constexpr int32_t SCR_DECODE_KEYFRAMEFAILED = static_cast<int32_t>(0x8000FFFFu); // E_UNEXPECTED
constexpr int32_t SCR_DECODE_RECTFAILED = 1;                                     // S_FALSE

// Bit 0 of the ScrDecode flags: the frame is a key frame (sync point).
constexpr uint32_t SCR_DECODE_KEYFRAME = 1;

class CScrCodec
{
public:
    CScrCodec();
    ~CScrCodec();
    CScrCodec(const CScrCodec&) = delete;
    CScrCodec& operator=(const CScrCodec&) = delete;

    // Settings, kept below HKEY_LOCAL_MACHINE\keyPath as "KeyFrameSpacing"
    // and "QFactor".
    int32_t RetrieveRegSettings(const char* keyPath);
    int32_t WriteRegSettings(const char* keyPath);
    int32_t ScrSetKeyFrameSpacing(int32_t spacing);
    int32_t ScrGetKeyFrameSpacing(int32_t* spacing);
    int32_t ScrSetEncodingQuality(int32_t quality);
    int32_t ScrGetEncodingQuality(uint8_t* quality);

    // Encoder. `output` holds at least the image size; `keyFrame` takes a BOOL.
    int32_t ScrInitEncoder(int32_t width, int32_t height, int32_t bitsPerPixel);
    int32_t ScrStartEncoding();
    int32_t ScrEncode(const uint8_t* picture, uint8_t* output, uint32_t* outputLength, int* keyFrame);
    int32_t ScrStopEncoding();

    // Decoder. `output` takes the whole picture (image size bytes).
    int32_t ScrInitDecoder(int32_t width, int32_t height, int32_t bitsPerPixel);
    int32_t ScrStartDecoding();
    int32_t ScrDecode(const SCR_FRAME* frame, uint8_t* output, uint32_t length, uint32_t flags);
    int32_t ScrStopDecoding();

    // Bytes the allocation pool keeps for the next rectangles; ScrInitEncoder
    // and the destructor give them back to the heap.
    size_t PooledBytes() const { return m_pool.KeptBytes(); }
    // For tests: the `count`-th allocation of the PNG writers from now on fails.
    void FailAllocationAfter(uint32_t count) { m_pool.FailTakeAfter(count); }
    // For tests: the workers that compress the rectangles of a frame with
    // several of them (1: every frame on the calling thread; 0: the
    // machine's default, as many as its cores up to four; never more than
    // its cores).
    void SetWorkerCount(int32_t workers);
    // For tests and benchmarks: the changed pixels (the rectangles' area) a
    // frame needs before its rectangles go to the workers.
    void SetWorkerThreshold(int64_t changedPixels) { m_workerThreshold = changedPixels; }
    // The pool's threads now running (the calling thread is the first
    // worker and not counted).
    size_t WorkerThreads() const { return m_workers.Threads(); }

    // The debugger trace of this object; a driver message opens its call
    // here so that the lines of the members it runs follow one decision.
    CScrTracer& Tracer() { return m_tracer; }

private:
    // The geometry, and the picture made at once (encoder) or by the first frame (decoder).
    int32_t InitGeometry(int32_t width, int32_t height, int32_t bitsPerPixel, int32_t maxSide, bool allocate);
    int32_t EncodeKeyFrame(const uint8_t* picture, uint8_t* output, uint32_t* outputLength, int* keyFrame);
    int32_t EncodeDeltaFrame(const uint8_t* picture, uint8_t* output, uint32_t* outputLength, int* keyFrame);
    int32_t ScrSetKeyFrameBuffer(const uint8_t* picture, const uint8_t* rowsToCopy);
    void FindBufferDifferences(const uint8_t* picture, uint8_t* mask);
    void FindDifferentRectangles(uint8_t* mask);
    bool CompressBuffer(const uint8_t* picture, uint8_t* output, uint32_t* outputLength);
    int64_t ChangedPixels() const;
    bool PrepareWorkers();
    bool CompressBufferInParallel(const uint8_t* picture, uint8_t* output, uint32_t tableBytes, uint32_t* outputLength);
    bool CompressRect(const uint8_t* picture, uint8_t* output, uint64_t capacity, const ScrRect& rect, uint32_t* bytes);
    bool DecodeRect(const uint8_t* stream, const SCR_RECT_ENTRY& entry);
    // The picture of the image size, made (black) when there is none yet.
    bool EnsureFrameBuffer();

    int32_t m_keyFrameSpacing = 0;
    uint8_t m_qFactor = 2;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_bitsPerPixel = 0;
    int32_t m_stride = 0;
    uint32_t m_imageSize = 0;
    int32_t m_framesSinceKeyFrame = 0;
    CScrTracer m_tracer;
    CScrRectSearch m_search;
    // The PNG writers' allocations, kept between rectangles and frames.
    CScrBlockPool m_pool;
    std::unique_ptr<uint8_t[]> m_frameBuffer;
    // Working data of one difference frame, kept to save allocations.
    std::vector<uint8_t> m_changedRows;
    std::vector<ScrRect> m_rects;

    // One image stream written by a worker: where it lies in that worker's
    // buffer.
    struct WorkerStream
    {
        int32_t worker;
        uint32_t offset;
        uint32_t bytes;
    };
    int32_t m_workerCount;
    int64_t m_workerThreshold;
    // Per running worker: a buffer of image size and the bytes it holds.
    std::vector<std::unique_ptr<uint8_t[]>> m_workerOutput;
    std::vector<uint32_t> m_workerUsed;
    std::vector<WorkerStream> m_streams;
    std::vector<uint32_t> m_largestFirst; // rectangle indices in the order workers take them
    CScrRectWorkers m_workers;
};
