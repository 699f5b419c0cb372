// Class identifiers of the capture control's own helper filters (never registered; they
// only answer IPersist::GetClassID).
#pragma once

#include <streams.h>

extern "C" const CLSID CLSID_VexoraFrameGate;
extern "C" const CLSID CLSID_VexoraPreviewTee;
