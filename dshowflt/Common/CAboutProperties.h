// The About page of every filter module: the filter's name as the product line (from
// IKMAVBase, "Kova Multimedia Processor" without it) and a link to the maker's web portal
// opened with the shell. The module links AboutPage.rc for dialog 5240.
#pragma once

#include <streams.h>

class CAboutProperties : public CBasePropertyPage
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN lpunk, HRESULT* phr);

    HRESULT OnConnect(IUnknown* pUnknown) override;
    HRESULT OnDisconnect() override;
    HRESULT OnActivate() override;
    HRESULT OnDeactivate() override;
    INT_PTR OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    static const int TEXT_CCH = 260;

private:
    explicit CAboutProperties(LPUNKNOWN lpunk);
    ~CAboutProperties() override;

    void ReleaseFilter();
    INT_PTR OnSetCursor(HWND hwnd, HWND hwndUnder, UINT mouseMsg);

    IBaseFilter* m_pFilter;
    HCURSOR m_hCursor;
    BOOL m_bCursorSet;
    BOOL m_bLBDown;
    char m_szAboutStr[TEXT_CCH];
    char m_szURL[TEXT_CCH];
};
