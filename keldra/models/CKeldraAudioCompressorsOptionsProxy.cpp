/*
 * Adapts the shared compressor proxy to audio by handing it the stream model's audio members and
 * the audio ordering and filter functions.
 */
#include "CKeldraAudioCompressorsOptionsProxy.h"

#include "CKeldraSourceStreamModel.h"
#include "KeldraCompressorChoices.h"

namespace {

// The initialisers are positional and must follow the field order of Operations.
const CKeldraCompressorsOptionsProxy::Operations kAudioCompressorsOperations = {
    &CKeldraSourceStreamModel::FillAudioCompressorChoices, &CKeldraSourceStreamModel::GetAudioCompressor,
    &CKeldraSourceStreamModel::SetAudioCompressor, &KeldraOrderAudioCompressors, &KeldraIsAudioCompressorAllowed};

} // namespace

CKeldraAudioCompressorsOptionsProxy::CKeldraAudioCompressorsOptionsProxy(CKeldraSourceModel* pModel)
    : CKeldraCompressorsOptionsProxy(pModel, kAudioCompressorsOperations)
{
}
