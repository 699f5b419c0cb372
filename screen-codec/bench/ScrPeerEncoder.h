// Another screen-capable encoder timed beside KSCR in the scene benchmark:
// one of libavcodec's encoders, at one thread, coding the same 24-bit
// pictures. Built against libavcodec where the host has it; elsewhere every
// Open fails and says why.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CScrPeerEncoder
{
public:
    CScrPeerEncoder();
    ~CScrPeerEncoder();
    CScrPeerEncoder(const CScrPeerEncoder&) = delete;
    CScrPeerEncoder& operator=(const CScrPeerEncoder&) = delete;

    // Opens libavcodec's encoder `name` for pictures of the given size; the
    // first frame is its only key frame, `level` (0 for the encoder's own
    // default) its compression level. False with Error() set when it cannot.
    bool Open(const char* name, int32_t width, int32_t height, int32_t level);
    const std::string& Error() const { return m_error; }

    // Converts a 24-bit picture (rows at the DIB stride) into the encoder's
    // input; not part of the timed work.
    void Load(const uint8_t* picture);
    // Codes the loaded picture: its coded bytes, or -1 on failure.
    int64_t Encode();

private:
    struct State;
    std::unique_ptr<State> m_state;
    std::string m_error;
};
