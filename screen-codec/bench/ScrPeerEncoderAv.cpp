// The peer encoder on libavcodec.
#include "ScrPeerEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <cstring>

namespace {
// The input formats taken, in order of preference: the picture's own three
// bytes per pixel, else four.
constexpr AVPixelFormat kFormats[] = {AV_PIX_FMT_RGB24, AV_PIX_FMT_BGR0};
} // namespace

// Owns the libavcodec objects of one encoder. Open fills them one after another and may return
// early, so the destructor has to cope with pointers that are still null; the three free calls
// accept that.
struct CScrPeerEncoder::State
{
    ~State()
    {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&context);
    }

    AVCodecContext* context = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int64_t pts = 0;
};

CScrPeerEncoder::CScrPeerEncoder() : m_state(std::make_unique<State>())
{
}

CScrPeerEncoder::~CScrPeerEncoder() = default;

bool CScrPeerEncoder::Open(const char* name, int32_t width, int32_t height, int32_t level)
{
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec)
    {
        m_error = std::string("skipped: this libavcodec has no encoder ") + name;
        return false;
    }
    AVPixelFormat format = AV_PIX_FMT_NONE;
    for (const AVPixelFormat wanted : kFormats)
    {
        // The codec's list ends with AV_PIX_FMT_NONE and may be null, which counts as no match.
        // The outer loop goes in order of preference, and the test for a format not yet set keeps
        // the first hit.
        for (const AVPixelFormat* offered = codec->pix_fmts; offered && *offered != AV_PIX_FMT_NONE; ++offered)
        {
            if (*offered == wanted && format == AV_PIX_FMT_NONE)
                format = wanted;
        }
    }
    if (format == AV_PIX_FMT_NONE)
    {
        m_error = std::string("skipped: ") + name + " takes no 24- or 32-bit RGB input";
        return false;
    }
    State& state = *m_state;
    state.context = avcodec_alloc_context3(codec);
    state.frame = av_frame_alloc();
    state.packet = av_packet_alloc();
    if (!state.context || !state.frame || !state.packet)
    {
        m_error = "skipped: out of memory";
        return false;
    }
    state.context->width = width;
    state.context->height = height;
    state.context->pix_fmt = format;
    state.context->time_base = AVRational{1, 25};
    state.context->thread_count = 1;
    state.context->gop_size = 1 << 30; // like KSCR here: the first frame is the only key frame
    // At level 0 the encoder keeps its own default; the benchmark passes 2 for png and 0 for the
    // other peers.
    if (level > 0)
        state.context->compression_level = level;
    if (avcodec_open2(state.context, codec, nullptr) < 0)
    {
        m_error = std::string("skipped: ") + name + " did not open";
        return false;
    }
    state.frame->format = format;
    state.frame->width = width;
    state.frame->height = height;
    // Alignment 0 lets libavutil choose the row padding, so Load has to step by linesize and not
    // by the width.
    if (av_frame_get_buffer(state.frame, 0) < 0)
    {
        m_error = "skipped: no frame buffer";
        return false;
    }
    state.width = width;
    state.height = height;
    return true;
}

void CScrPeerEncoder::Load(const uint8_t* picture)
{
    State& state = *m_state;
    // The encoder may still hold a reference to the buffer sent last time; the frame then gets a
    // buffer of its own, so the writes below do not alter that earlier picture.
    if (av_frame_make_writable(state.frame) < 0)
        return;
    // Source rows are padded to a multiple of 4 bytes: width 5 gives 15 + 3 = 18, masked down to
    // 16.
    const size_t stride = (static_cast<size_t>(state.width) * 3 + 3) & ~size_t{3};
    for (int32_t row = 0; row < state.height; ++row)
    {
        const uint8_t* from = picture + row * stride;
        uint8_t* to = state.frame->data[0] + static_cast<ptrdiff_t>(row) * state.frame->linesize[0];
        if (state.frame->format == AV_PIX_FMT_RGB24)
        {
            std::memcpy(to, from, static_cast<size_t>(state.width) * 3);
            continue;
        }
        for (int32_t column = 0; column < state.width; ++column, from += 3, to += 4)
        {
            std::memcpy(to, from, 3);
            to[3] = 0;
        }
    }
}

int64_t CScrPeerEncoder::Encode()
{
    State& state = *m_state;
    state.frame->pts = state.pts++;
    if (avcodec_send_frame(state.context, state.frame) < 0)
        return -1;
    int64_t bytes = 0;
    // One frame has gone in; packets are now drained until the encoder asks for more input
    // (EAGAIN). An encoder that holds the frame back thus yields 0 bytes, not an error, while any
    // other negative result gives -1.
    for (;;)
    {
        const int received = avcodec_receive_packet(state.context, state.packet);
        if (received == AVERROR(EAGAIN))
            return bytes;
        if (received < 0)
            return -1;
        bytes += state.packet->size;
        av_packet_unref(state.packet);
    }
}
