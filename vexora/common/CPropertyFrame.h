// A modal frame for the property pages of one object: a property sheet with a tab for each
// page (IPropertyPage objects made from their class ids), OK, Cancel and Apply. OK and Apply
// apply every page that has changes; a page tells the frame of a change through the page
// site, which enables Apply. The platform's own frame is not used: under Wine it never
// applies a page's changes, so what the user chose there would be lost.
#pragma once

#include <streams.h>

#include <memory>
#include <vector>

#include "ComPtr.h"

class CPropertyFrame
{
public:
    CPropertyFrame();
    ~CPropertyFrame();
    CPropertyFrame(const CPropertyFrame&) = delete;
    CPropertyFrame& operator=(const CPropertyFrame&) = delete;

    // Shows the pages for the object, modal to the parent window, until the user closes it.
    HRESULT Show(HWND parent, IUnknown* pObject, const CAUUID& pages);

private:
    class CPageSite;
    struct Page;

    HRESULT AddPage(REFCLSID clsid, IUnknown* pObject);
    void ReleasePages();

    static INT_PTR CALLBACK HostProc(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static INT_PTR HostMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    std::vector<std::unique_ptr<Page>> m_pages;
};
