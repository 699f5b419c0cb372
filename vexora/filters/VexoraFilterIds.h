// Class identifiers of the toolkit's own filters. They are created inside the toolkit, never
// through the registry; the identifiers only answer IPersist::GetClassID.
#pragma once

#include <streams.h>

extern "C" const CLSID CLSID_VexoraRgb24Converter;
extern "C" const CLSID CLSID_VexoraWaveInSource;
extern "C" const CLSID CLSID_VexoraAcmCompressor;
extern "C" const CLSID CLSID_VexoraAviMux;
extern "C" const CLSID CLSID_VexoraWavWriter;
extern "C" const CLSID CLSID_VexoraAsfMux;
