// A capture control for the cases the real one cannot produce: it forwards every call to a real
// control, and a test overrides the few calls whose answer it scripts.
#pragma once

#include <windows.h>

#include "CForwardingDispatch.h"
#include "VexoraCapture.h"

class CForwardingCapture : public CForwardingDispatch<IVexoraCapture, &IID_IVexoraCapture>
{
public:
    explicit CForwardingCapture(IVexoraCapture* pReal) : CForwardingDispatch(pReal) {}

    HRESULT STDMETHODCALLTYPE Start(LONG mode) override { return m_real->Start(mode); }
    HRESULT STDMETHODCALLTYPE Stop() override { return m_real->Stop(); }
    HRESULT STDMETHODCALLTYPE get_PreviewOn(VARIANT_BOOL* pOn) override { return m_real->get_PreviewOn(pOn); }
    HRESULT STDMETHODCALLTYPE put_PreviewOn(VARIANT_BOOL on) override { return m_real->put_PreviewOn(on); }
    HRESULT STDMETHODCALLTYPE get_MasterStream(LONG* pStream) override { return m_real->get_MasterStream(pStream); }
    HRESULT STDMETHODCALLTYPE put_MasterStream(LONG stream) override { return m_real->put_MasterStream(stream); }
    HRESULT STDMETHODCALLTYPE Reserved13() override { return m_real->Reserved13(); }
    HRESULT STDMETHODCALLTYPE Reserved14() override { return m_real->Reserved14(); }
    HRESULT STDMETHODCALLTYPE get_PersistedFlagB(VARIANT_BOOL* pValue) override
    {
        return m_real->get_PersistedFlagB(pValue);
    }
    HRESULT STDMETHODCALLTYPE put_PersistedFlagB(VARIANT_BOOL value) override
    {
        return m_real->put_PersistedFlagB(value);
    }
    HRESULT STDMETHODCALLTYPE get_PersistedTime(double* pSeconds) override
    {
        return m_real->get_PersistedTime(pSeconds);
    }
    HRESULT STDMETHODCALLTYPE put_PersistedTime(double seconds) override { return m_real->put_PersistedTime(seconds); }
    HRESULT STDMETHODCALLTYPE get_PersistedFlagA(VARIANT_BOOL* pValue) override
    {
        return m_real->get_PersistedFlagA(pValue);
    }
    HRESULT STDMETHODCALLTYPE put_PersistedFlagA(VARIANT_BOOL value) override
    {
        return m_real->put_PersistedFlagA(value);
    }
    HRESULT STDMETHODCALLTYPE get_PersistedRealA(double* pValue) override { return m_real->get_PersistedRealA(pValue); }
    HRESULT STDMETHODCALLTYPE put_PersistedRealA(double value) override { return m_real->put_PersistedRealA(value); }
    HRESULT STDMETHODCALLTYPE get_TargetFile(BSTR* pPath) override { return m_real->get_TargetFile(pPath); }
    HRESULT STDMETHODCALLTYPE put_TargetFile(BSTR path) override { return m_real->put_TargetFile(path); }
    HRESULT STDMETHODCALLTYPE get_State(LONG* pState) override { return m_real->get_State(pState); }
    HRESULT STDMETHODCALLTYPE Reserved26() override { return m_real->Reserved26(); }
    HRESULT STDMETHODCALLTYPE HasPropertyPage(LONG kind, VARIANT_BOOL* pHas) override
    {
        return m_real->HasPropertyPage(kind, pHas);
    }
    HRESULT STDMETHODCALLTYPE ShowPropertyPage(LONG kind, LONG parentWindow) override
    {
        return m_real->ShowPropertyPage(kind, parentWindow);
    }
    HRESULT STDMETHODCALLTYPE get_AudioDevices(IVexoraDeviceList** ppList) override
    {
        return m_real->get_AudioDevices(ppList);
    }
    HRESULT STDMETHODCALLTYPE get_VideoDevices(IVexoraDeviceList** ppList) override
    {
        return m_real->get_VideoDevices(ppList);
    }
    HRESULT STDMETHODCALLTYPE Reserved31() override { return m_real->Reserved31(); }
    HRESULT STDMETHODCALLTYPE put_PreviewWindow(LONG window) override { return m_real->put_PreviewWindow(window); }
    HRESULT STDMETHODCALLTYPE Reserved33() override { return m_real->Reserved33(); }
    HRESULT STDMETHODCALLTYPE Reserved34() override { return m_real->Reserved34(); }
    HRESULT STDMETHODCALLTYPE Reserved35() override { return m_real->Reserved35(); }
    HRESULT STDMETHODCALLTYPE Prepare(LONG mode) override { return m_real->Prepare(mode); }
    HRESULT STDMETHODCALLTYPE Reserved37() override { return m_real->Reserved37(); }
    HRESULT STDMETHODCALLTYPE get_AudioCompressors(IVexoraDeviceList** ppList) override
    {
        return m_real->get_AudioCompressors(ppList);
    }
    HRESULT STDMETHODCALLTYPE get_VideoCompressors(IVexoraDeviceList** ppList) override
    {
        return m_real->get_VideoCompressors(ppList);
    }
    HRESULT STDMETHODCALLTYPE Reserved40() override { return m_real->Reserved40(); }
    HRESULT STDMETHODCALLTYPE get_DroppedFrames(LONG* pCount) override { return m_real->get_DroppedFrames(pCount); }
    HRESULT STDMETHODCALLTYPE get_CapturedFrames(LONG* pCount) override { return m_real->get_CapturedFrames(pCount); }
    HRESULT STDMETHODCALLTYPE Reserved43() override { return m_real->Reserved43(); }
    HRESULT STDMETHODCALLTYPE get_Duration(double* pSeconds) override { return m_real->get_Duration(pSeconds); }
    HRESULT STDMETHODCALLTYPE Reserved45() override { return m_real->Reserved45(); }
    HRESULT STDMETHODCALLTYPE Reserved46() override { return m_real->Reserved46(); }
    HRESULT STDMETHODCALLTYPE Reserved47() override { return m_real->Reserved47(); }
    HRESULT STDMETHODCALLTYPE put_PreviewStreamsMask(LONG mask) override
    {
        return m_real->put_PreviewStreamsMask(mask);
    }
    HRESULT STDMETHODCALLTYPE CaptureOneFrame() override { return m_real->CaptureOneFrame(); }
    HRESULT STDMETHODCALLTYPE Reserved50() override { return m_real->Reserved50(); }
    HRESULT STDMETHODCALLTYPE put_FrameDelay(double seconds) override { return m_real->put_FrameDelay(seconds); }
    HRESULT STDMETHODCALLTYPE CanCaptureInMode(LONG mode, VARIANT_BOOL* pCan) override
    {
        return m_real->CanCaptureInMode(mode, pCan);
    }
    HRESULT STDMETHODCALLTYPE SetNotificationTarget(LONG window, LONG message) override
    {
        return m_real->SetNotificationTarget(window, message);
    }
    HRESULT STDMETHODCALLTYPE Reserved54() override { return m_real->Reserved54(); }
    HRESULT STDMETHODCALLTYPE Reserved55() override { return m_real->Reserved55(); }
    HRESULT STDMETHODCALLTYPE Reserved56() override { return m_real->Reserved56(); }
    HRESULT STDMETHODCALLTYPE get_PreviewSizeMode(LONG* pMode) override { return m_real->get_PreviewSizeMode(pMode); }
    HRESULT STDMETHODCALLTYPE put_PreviewSizeMode(LONG mode) override { return m_real->put_PreviewSizeMode(mode); }
    HRESULT STDMETHODCALLTYPE Reserved59() override { return m_real->Reserved59(); }
    HRESULT STDMETHODCALLTYPE Reserved60() override { return m_real->Reserved60(); }
    HRESULT STDMETHODCALLTYPE Reserved61() override { return m_real->Reserved61(); }
    HRESULT STDMETHODCALLTYPE Reserved62() override { return m_real->Reserved62(); }
    HRESULT STDMETHODCALLTYPE Reserved63() override { return m_real->Reserved63(); }
    HRESULT STDMETHODCALLTYPE Reserved64() override { return m_real->Reserved64(); }
    HRESULT STDMETHODCALLTYPE Reserved65() override { return m_real->Reserved65(); }
    HRESULT STDMETHODCALLTYPE Reserved66() override { return m_real->Reserved66(); }
    HRESULT STDMETHODCALLTYPE Reserved67() override { return m_real->Reserved67(); }
    HRESULT STDMETHODCALLTYPE Reserved68() override { return m_real->Reserved68(); }
    HRESULT STDMETHODCALLTYPE Reserved69() override { return m_real->Reserved69(); }
    HRESULT STDMETHODCALLTYPE Reserved70() override { return m_real->Reserved70(); }
    HRESULT STDMETHODCALLTYPE Reserved71() override { return m_real->Reserved71(); }
    HRESULT STDMETHODCALLTYPE Reserved72() override { return m_real->Reserved72(); }
    HRESULT STDMETHODCALLTYPE Reserved73() override { return m_real->Reserved73(); }
    HRESULT STDMETHODCALLTYPE get_TargetFormat(LONG* pFormat) override { return m_real->get_TargetFormat(pFormat); }
    HRESULT STDMETHODCALLTYPE put_TargetFormat(LONG format) override { return m_real->put_TargetFormat(format); }
    HRESULT STDMETHODCALLTYPE get_CaptureResult(LONG* pResult) override { return m_real->get_CaptureResult(pResult); }
    HRESULT STDMETHODCALLTYPE Reserved77() override { return m_real->Reserved77(); }
    HRESULT STDMETHODCALLTYPE Reserved78() override { return m_real->Reserved78(); }
    HRESULT STDMETHODCALLTYPE Reserved79() override { return m_real->Reserved79(); }
    HRESULT STDMETHODCALLTYPE Reserved80() override { return m_real->Reserved80(); }
    HRESULT STDMETHODCALLTYPE Reserved81() override { return m_real->Reserved81(); }
    HRESULT STDMETHODCALLTYPE AfterStop() override { return m_real->AfterStop(); }
    HRESULT STDMETHODCALLTYPE Reserved83() override { return m_real->Reserved83(); }
    HRESULT STDMETHODCALLTYPE put_PropertyPageShown(VARIANT_BOOL shown) override
    {
        return m_real->put_PropertyPageShown(shown);
    }
    HRESULT STDMETHODCALLTYPE Pause() override { return m_real->Pause(); }
    HRESULT STDMETHODCALLTYPE Resume() override { return m_real->Resume(); }
    HRESULT STDMETHODCALLTYPE get_AudioRenderers(IVexoraDeviceList** ppList) override
    {
        return m_real->get_AudioRenderers(ppList);
    }
    HRESULT STDMETHODCALLTYPE get_VideoSource(LONG index, IUnknown** ppSource) override
    {
        return m_real->get_VideoSource(index, ppSource);
    }
    HRESULT STDMETHODCALLTYPE Reserved89() override { return m_real->Reserved89(); }
    HRESULT STDMETHODCALLTYPE Reserved90() override { return m_real->Reserved90(); }
    HRESULT STDMETHODCALLTYPE put_PageSettingsFlag(VARIANT_BOOL value) override
    {
        return m_real->put_PageSettingsFlag(value);
    }
    HRESULT STDMETHODCALLTYPE Reserved92() override { return m_real->Reserved92(); }
    HRESULT STDMETHODCALLTYPE Reserved93() override { return m_real->Reserved93(); }
    HRESULT STDMETHODCALLTYPE get_AudioPreviewTap(LONG* pTap) override { return m_real->get_AudioPreviewTap(pTap); }
    HRESULT STDMETHODCALLTYPE put_AudioPreviewTap(LONG tap) override { return m_real->put_AudioPreviewTap(tap); }
    HRESULT STDMETHODCALLTYPE get_VideoSizes(IVexoraSizeList** ppList) override
    {
        return m_real->get_VideoSizes(ppList);
    }
    HRESULT STDMETHODCALLTYPE Reserved97() override { return m_real->Reserved97(); }
    HRESULT STDMETHODCALLTYPE get_VideoDeviceInfo(IVexoraDeviceInfo** ppInfo) override
    {
        return m_real->get_VideoDeviceInfo(ppInfo);
    }
    HRESULT STDMETHODCALLTYPE Reserved99() override { return m_real->Reserved99(); }
    HRESULT STDMETHODCALLTYPE Reserved100() override { return m_real->Reserved100(); }
    HRESULT STDMETHODCALLTYPE Reserved101() override { return m_real->Reserved101(); }
    HRESULT STDMETHODCALLTYPE Reserved102() override { return m_real->Reserved102(); }
    HRESULT STDMETHODCALLTYPE Reserved103() override { return m_real->Reserved103(); }
    HRESULT STDMETHODCALLTYPE Reserved104() override { return m_real->Reserved104(); }
    HRESULT STDMETHODCALLTYPE Reserved105() override { return m_real->Reserved105(); }
    HRESULT STDMETHODCALLTYPE Reserved106() override { return m_real->Reserved106(); }
    HRESULT STDMETHODCALLTYPE Reserved107() override { return m_real->Reserved107(); }
    HRESULT STDMETHODCALLTYPE Reserved108() override { return m_real->Reserved108(); }
    HRESULT STDMETHODCALLTYPE Reserved109() override { return m_real->Reserved109(); }
    HRESULT STDMETHODCALLTYPE Reserved110() override { return m_real->Reserved110(); }
    HRESULT STDMETHODCALLTYPE IsTapAvailable(LONG streamChoice, LONG tap, VARIANT_BOOL* pAvailable) override
    {
        return m_real->IsTapAvailable(streamChoice, tap, pAvailable);
    }
    HRESULT STDMETHODCALLTYPE Reserved112() override { return m_real->Reserved112(); }
    HRESULT STDMETHODCALLTYPE Reserved113() override { return m_real->Reserved113(); }
    HRESULT STDMETHODCALLTYPE Reserved114() override { return m_real->Reserved114(); }
    HRESULT STDMETHODCALLTYPE Reserved115() override { return m_real->Reserved115(); }
    HRESULT STDMETHODCALLTYPE Reserved116() override { return m_real->Reserved116(); }
    HRESULT STDMETHODCALLTYPE Reserved117() override { return m_real->Reserved117(); }
    HRESULT STDMETHODCALLTYPE Reserved118() override { return m_real->Reserved118(); }
    HRESULT STDMETHODCALLTYPE Reserved119() override { return m_real->Reserved119(); }
    HRESULT STDMETHODCALLTYPE Reserved120() override { return m_real->Reserved120(); }
    HRESULT STDMETHODCALLTYPE Reserved121() override { return m_real->Reserved121(); }
    HRESULT STDMETHODCALLTYPE get_Interleave(LONG* pMode) override { return m_real->get_Interleave(pMode); }
    HRESULT STDMETHODCALLTYPE put_Interleave(LONG mode) override { return m_real->put_Interleave(mode); }
    HRESULT STDMETHODCALLTYPE PreallocateFile(LONG megabytes) override { return m_real->PreallocateFile(megabytes); }
    HRESULT STDMETHODCALLTYPE put_CreationOption(LONG option) override { return m_real->put_CreationOption(option); }
    HRESULT STDMETHODCALLTYPE get_RecordedTime(double* pSeconds) override { return m_real->get_RecordedTime(pSeconds); }
};
