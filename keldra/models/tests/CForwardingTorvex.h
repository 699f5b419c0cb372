// A screen capture filter for the cases that count or refuse calls: it forwards every call of
// ITorvex to the real filter, and a test overrides the calls it watches.
#pragma once

#include <windows.h>

#include "CForwardingDispatch.h"
#include "TorvexE.h"

class CForwardingTorvex : public CForwardingDispatch<ITorvex, &IID_ITorvex>
{
public:
    explicit CForwardingTorvex(ITorvex* pReal) : CForwardingDispatch(pReal) {}

    HRESULT STDMETHODCALLTYPE get_CaptureSource(CaptureSourceConstants* pVal) override
    {
        return m_real->get_CaptureSource(pVal);
    }
    HRESULT STDMETHODCALLTYPE put_CaptureSource(CaptureSourceConstants newVal) override
    {
        return m_real->put_CaptureSource(newVal);
    }
    HRESULT STDMETHODCALLTYPE get_SourceWindowHandle(long* pVal) override
    {
        return m_real->get_SourceWindowHandle(pVal);
    }
    HRESULT STDMETHODCALLTYPE put_SourceWindowHandle(long newVal) override
    {
        return m_real->put_SourceWindowHandle(newVal);
    }
    HRESULT STDMETHODCALLTYPE get_CaptureFrameRate(float* pVal) override { return m_real->get_CaptureFrameRate(pVal); }
    HRESULT STDMETHODCALLTYPE put_CaptureFrameRate(float newVal) override
    {
        return m_real->put_CaptureFrameRate(newVal);
    }
    HRESULT STDMETHODCALLTYPE get_ShowCursor(VARIANT_BOOL* pVal) override { return m_real->get_ShowCursor(pVal); }
    HRESULT STDMETHODCALLTYPE put_ShowCursor(VARIANT_BOOL newVal) override { return m_real->put_ShowCursor(newVal); }
    HRESULT STDMETHODCALLTYPE get_CursorIcon(CursorIconConstants* pVal) override
    {
        return m_real->get_CursorIcon(pVal);
    }
    HRESULT STDMETHODCALLTYPE put_CursorIcon(CursorIconConstants newVal) override
    {
        return m_real->put_CursorIcon(newVal);
    }
    HRESULT STDMETHODCALLTYPE get_SourceWidth(long* pVal) override { return m_real->get_SourceWidth(pVal); }
    HRESULT STDMETHODCALLTYPE get_SourceHeight(long* pVal) override { return m_real->get_SourceHeight(pVal); }
    HRESULT STDMETHODCALLTYPE get_EnableRegion(VARIANT_BOOL* pVal) override { return m_real->get_EnableRegion(pVal); }
    HRESULT STDMETHODCALLTYPE put_EnableRegion(VARIANT_BOOL newVal) override
    {
        return m_real->put_EnableRegion(newVal);
    }
    HRESULT STDMETHODCALLTYPE get_RegionLeft(long* pVal) override { return m_real->get_RegionLeft(pVal); }
    HRESULT STDMETHODCALLTYPE put_RegionLeft(long newVal) override { return m_real->put_RegionLeft(newVal); }
    HRESULT STDMETHODCALLTYPE get_RegionTop(long* pVal) override { return m_real->get_RegionTop(pVal); }
    HRESULT STDMETHODCALLTYPE put_RegionTop(long newVal) override { return m_real->put_RegionTop(newVal); }
    HRESULT STDMETHODCALLTYPE get_RegionRight(long* pVal) override { return m_real->get_RegionRight(pVal); }
    HRESULT STDMETHODCALLTYPE put_RegionRight(long newVal) override { return m_real->put_RegionRight(newVal); }
    HRESULT STDMETHODCALLTYPE get_RegionBottom(long* pVal) override { return m_real->get_RegionBottom(pVal); }
    HRESULT STDMETHODCALLTYPE put_RegionBottom(long newVal) override { return m_real->put_RegionBottom(newVal); }
    HRESULT STDMETHODCALLTYPE get_ConnectionStatus(VARIANT_BOOL* pVal) override
    {
        return m_real->get_ConnectionStatus(pVal);
    }
    HRESULT STDMETHODCALLTYPE SelectRegionTool() override { return m_real->SelectRegionTool(); }
    HRESULT STDMETHODCALLTYPE get_ShowPanWindow(VARIANT_BOOL* pVal) override { return m_real->get_ShowPanWindow(pVal); }
    HRESULT STDMETHODCALLTYPE put_ShowPanWindow(VARIANT_BOOL newVal) override
    {
        return m_real->put_ShowPanWindow(newVal);
    }
    HRESULT STDMETHODCALLTYPE SelectWindowTool() override { return m_real->SelectWindowTool(); }
    HRESULT STDMETHODCALLTYPE SetCallbackObject(ITorvexUserCallback* pCallbackObject, BYTE* pUserData) override
    {
        return m_real->SetCallbackObject(pCallbackObject, pUserData);
    }
    HRESULT STDMETHODCALLTYPE get_ShowCrossLines(VARIANT_BOOL* pVal) override
    {
        return m_real->get_ShowCrossLines(pVal);
    }
    HRESULT STDMETHODCALLTYPE put_ShowCrossLines(VARIANT_BOOL newVal) override
    {
        return m_real->put_ShowCrossLines(newVal);
    }
    HRESULT STDMETHODCALLTYPE get_ShowXYPosInfo(VARIANT_BOOL* pVal) override { return m_real->get_ShowXYPosInfo(pVal); }
    HRESULT STDMETHODCALLTYPE put_ShowXYPosInfo(VARIANT_BOOL newVal) override
    {
        return m_real->put_ShowXYPosInfo(newVal);
    }
    HRESULT STDMETHODCALLTYPE get_ShowWHInfo(VARIANT_BOOL* pVal) override { return m_real->get_ShowWHInfo(pVal); }
    HRESULT STDMETHODCALLTYPE put_ShowWHInfo(VARIANT_BOOL newVal) override { return m_real->put_ShowWHInfo(newVal); }
    HRESULT STDMETHODCALLTYPE get_WindowCaptureOption(WindowCaptureOptionConstants* pVal) override
    {
        return m_real->get_WindowCaptureOption(pVal);
    }
    HRESULT STDMETHODCALLTYPE put_WindowCaptureOption(WindowCaptureOptionConstants newVal) override
    {
        return m_real->put_WindowCaptureOption(newVal);
    }
    HRESULT STDMETHODCALLTYPE get_TrackWindow(VARIANT_BOOL* pVal) override { return m_real->get_TrackWindow(pVal); }
    HRESULT STDMETHODCALLTYPE put_TrackWindow(VARIANT_BOOL newVal) override { return m_real->put_TrackWindow(newVal); }
    HRESULT STDMETHODCALLTYPE get_FillColor(long* pVal) override { return m_real->get_FillColor(pVal); }
    HRESULT STDMETHODCALLTYPE put_FillColor(long newVal) override { return m_real->put_FillColor(newVal); }
    HRESULT STDMETHODCALLTYPE get_NotifyCallback(long* pVal) override { return m_real->get_NotifyCallback(pVal); }
    HRESULT STDMETHODCALLTYPE put_NotifyCallback(long newVal) override { return m_real->put_NotifyCallback(newVal); }
    HRESULT STDMETHODCALLTYPE get_OnSourceClose(SourceCloseConstants* pVal) override
    {
        return m_real->get_OnSourceClose(pVal);
    }
    HRESULT STDMETHODCALLTYPE put_OnSourceClose(SourceCloseConstants newVal) override
    {
        return m_real->put_OnSourceClose(newVal);
    }
    HRESULT STDMETHODCALLTYPE get_OnSourceMinimize(SourceMinimizeConstants* pVal) override
    {
        return m_real->get_OnSourceMinimize(pVal);
    }
    HRESULT STDMETHODCALLTYPE put_OnSourceMinimize(SourceMinimizeConstants newVal) override
    {
        return m_real->put_OnSourceMinimize(newVal);
    }
    HRESULT STDMETHODCALLTYPE get_OnSourceAreaChange(SourceAreaChangeConstants* pVal) override
    {
        return m_real->get_OnSourceAreaChange(pVal);
    }
    HRESULT STDMETHODCALLTYPE put_OnSourceAreaChange(SourceAreaChangeConstants newVal) override
    {
        return m_real->put_OnSourceAreaChange(newVal);
    }
    HRESULT STDMETHODCALLTYPE get_CustomCursor(long* pVal) override { return m_real->get_CustomCursor(pVal); }
    HRESULT STDMETHODCALLTYPE put_CustomCursor(long newVal) override { return m_real->put_CustomCursor(newVal); }
    HRESULT STDMETHODCALLTYPE ChangeSettings(VARIANT_BOOL bBegin) override { return m_real->ChangeSettings(bBegin); }
    HRESULT STDMETHODCALLTYPE CancelSourceSelection() override { return m_real->CancelSourceSelection(); }
};
