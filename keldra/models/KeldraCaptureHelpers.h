// The capture control's lists as the models use them: devices, compressors and audio renderers
// chosen and named by their moniker-style names, the capture sizes, and the control's property
// pages. A failed call of the control is a CVxHRFailedException unless said otherwise. The caller
// keeps its reference to the control.
#pragma once

#include "CArray.h"
#include "CSize.h"
#include "CString.h"
#include "CStringArray.h"
#include "VexoraCapture.h"

// A device already selected under that name is left alone; otherwise the list is emptied of its
// selection, refreshed and the name selected (none when it is absent).
void SelectCaptureAudioDevice(IVexoraCapture* pControl, const CString& name);
void SelectCaptureVideoDevice(IVexoraCapture* pControl, const CString& name);
CString GetCaptureAudioDeviceName(IVexoraCapture* pControl);
CString GetCaptureVideoDeviceName(IVexoraCapture* pControl);
// Selects the first audio device, in list order, that accepts selection; FALSE when none does.
BOOL SelectFirstAudioCaptureDevice(IVexoraCapture* pControl);

// An empty name leaves no compressor selected.
void SelectCaptureAudioCompressor(IVexoraCapture* pControl, const CString& name);
void SelectCaptureVideoCompressor(IVexoraCapture* pControl, const CString& name);
CString GetCaptureAudioCompressorName(IVexoraCapture* pControl);
CString GetCaptureVideoCompressorName(IVexoraCapture* pControl);
CString GetCaptureVideoCompressorFriendlyName(IVexoraCapture* pControl);

int ListCaptureAudioRenderers(IVexoraCapture* pControl, CStringArray& names, CStringArray& friendlyNames);
CString GetCaptureAudioRendererName(IVexoraCapture* pControl);
// A name that is not listed leaves the selection as it is.
void SelectCaptureAudioRenderer(IVexoraCapture* pControl, const CString& name);

// The width and height an entry of the video size list names.
CSize GetVideoSizeEntrySize(IVexoraSizeEntry* pEntry);
int ListCaptureVideoSizes(IVexoraCapture* pControl, CArray<CSize>& sizes);

// FALSE also when the control cannot tell.
BOOL HasCapturePropertyPage(IVexoraCapture* pControl, long kind);
// Shows the control's page of that kind modally, with the control told that a page is shown.
void ShowCapturePropertyPage(IVexoraCapture* pControl, long kind, HWND parent);
