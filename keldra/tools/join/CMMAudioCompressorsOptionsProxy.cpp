#include "CMMAudioCompressorsOptionsProxy.h"

#include "CMMMediaTarget.h"
#include "KeldraCompressorChoices.h"

namespace {

const CMMCompressorsOptionsProxy::Operations kAudioCompressorsOperations = {
    &CMMMediaTarget::FillAudioCompressors, &CMMMediaTarget::GetSelectedAudioCompressor,
    &CMMMediaTarget::SelectAudioCompressor, &KeldraOrderJoinAudioCompressors, &KeldraIsAudioCompressorAllowed};

} // namespace

CMMAudioCompressorsOptionsProxy::CMMAudioCompressorsOptionsProxy(CMMMediaTarget* pTarget)
    : CMMCompressorsOptionsProxy(pTarget, kAudioCompressorsOperations)
{
}
