/*
 * Fits the shared compressor proxy to video by handing its constructor a table of video functions;
 * the class adds no behaviour of its own.
 */
#include "CKeldraVideoCompressorsOptionsProxy.h"

#include "CKeldraSourceStreamModel.h"
#include "KeldraCompressorChoices.h"

namespace {

// Entries match the fields of Operations by position, so their order matters.
const CKeldraCompressorsOptionsProxy::Operations kVideoCompressorsOperations = {
    &CKeldraSourceStreamModel::FillVideoCompressorChoices, &CKeldraSourceStreamModel::GetVideoCompressor,
    &CKeldraSourceStreamModel::SetVideoCompressor, &KeldraOrderVideoCompressors, &KeldraIsVideoCompressorAllowed};

} // namespace

CKeldraVideoCompressorsOptionsProxy::CKeldraVideoCompressorsOptionsProxy(CKeldraSourceModel* pModel)
    : CKeldraCompressorsOptionsProxy(pModel, kVideoCompressorsOperations)
{
}
