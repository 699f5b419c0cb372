// The capture filter's property page: every capture setting edited through ITorvex. The
// edits are collected in one settings record and written on apply; closing with unapplied
// edits puts back the settings found when the page opened.
#pragma once

#include "TorvexPlatform.h"

#include <commctrl.h>

#include "CCapToolWnd.h"
#include "CUserCallback.h"
#include "ScrCapAttributes.h"

class CScrCapProperties : public CBasePropertyPage
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);

    HRESULT OnConnect(IUnknown* pUnknown) override;
    HRESULT OnDisconnect() override;
    HRESULT OnActivate() override;
    HRESULT OnDeactivate() override;
    HRESULT OnApplyChanges() override;
    INT_PTR OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // Results of the region tool and the window finder, through CUserCallback.
    void OnRegionData(LONG lLeft, LONG lTop, LONG lRight, LONG lBottom);
    void OnWindowData(HWND hWnd, WindowSelectStatusConstants status);

private:
    explicit CScrCapProperties(LPUNKNOWN pUnk);
    ~CScrCapProperties() override;

    HRESULT GetScrCap_Attributes(SCRCAP_ATTRIBUTES* pAttrib);
    HRESULT SetScrCap_Attributes(const SCRCAP_ATTRIBUTES& attrib);
    void EnableControls();
    void DisplayWindowInfo(CaptureSourceConstants source, HWND hWnd, WindowSelectStatusConstants status);
    void ShowSavedWindowInfo();
    void WriteEdges();
    void WriteFrameRate();
    void FillLists();
    void SelectLists();
    void SetChecks();
    void CreateFinderControl();
    void OnCommand(WORD id, WORD code);
    void OnSourceSelected(CaptureSourceConstants source);
    void OnEdgeChanged(WORD id);
    void OnFrameRateEdited();
    void OnFrameRateSpin(int delta);
    void RunRegionTool();
    void ChooseFillColor();
    void SetSourceRegion(LONG width, LONG height);
    void SetText(int id, const char* pszText);
    BOOL IsChecked(int id) const { return IsDlgButtonChecked(m_Dlg, id) == BST_CHECKED; }

    SCRCAP_ATTRIBUTES m_InstantScrCapAttrib;
    BOOL m_bIsInitialized;
    ITorvex* m_pITorvex;
    SCRCAP_ATTRIBUTES m_OldScrCapAttrib;
    BOOL m_bCaptureSourceUpdated;
    BOOL m_bGetCursorInfoFun;
    CUserCallback m_UserCallback;
    CCapToolWnd m_CapToolWnd;
    HIMAGELIST m_hImgList;
    BOOL m_bChange;

    USERCALLBACK_DATA m_CallbackData;
    char m_szSavedInfo[3][128];
};
