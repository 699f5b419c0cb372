// The peer encoder where the build found no libavcodec.
#include "ScrPeerEncoder.h"

struct CScrPeerEncoder::State
{
};

CScrPeerEncoder::CScrPeerEncoder() = default;
CScrPeerEncoder::~CScrPeerEncoder() = default;

bool CScrPeerEncoder::Open(const char*, int32_t, int32_t, int32_t)
{
    m_error = "skipped: built without libavcodec (scripts/bench.sh installs libavcodec-dev)";
    return false;
}

void CScrPeerEncoder::Load(const uint8_t*)
{
}

int64_t CScrPeerEncoder::Encode()
{
    return -1;
}
