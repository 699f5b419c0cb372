/*
 * Sets up the common compressor proxy for video with a constant table: the target's fill, read and
 * select methods, then the functions that order and filter the choices.
 */
#include "CMMVideoCompressorsOptionsProxy.h"

#include "CMMMediaTarget.h"
#include "KeldraCompressorChoices.h"

namespace {

const CMMCompressorsOptionsProxy::Operations kVideoCompressorsOperations = {
    &CMMMediaTarget::FillVideoCompressors, &CMMMediaTarget::GetSelectedVideoCompressor,
    &CMMMediaTarget::SelectVideoCompressor, &KeldraOrderJoinVideoCompressors, &KeldraIsVideoCompressorAllowed};

} // namespace

CMMVideoCompressorsOptionsProxy::CMMVideoCompressorsOptionsProxy(CMMMediaTarget* pTarget)
    : CMMCompressorsOptionsProxy(pTarget, kVideoCompressorsOperations)
{
}
