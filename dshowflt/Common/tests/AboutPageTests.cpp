// The About page on a hidden site: its product line is the filter's name from IKMAVBase, and the
// family's default line for an object without one.
#include <gtest/gtest.h>

#include <string>

#include "AboutResource.h"
#include "CAboutProperties.h"
#include "CTestCommonSource.h"
#include "CTestGraph.h"
#include "CTestPageSite.h"
#include "CTestRecordingSink.h"
#include "ComApartment.h"

namespace {

ComPtr<IPropertyPage> NewAboutPage()
{
    ComPtr<IPropertyPage> page;
    HRESULT hr = S_OK;
    CUnknown* pObject = CAboutProperties::CreateInstance(NULL, &hr);
    if (pObject == NULL || FAILED(hr))
    {
        // No reference has been counted yet, so the object is deleted rather than released.
        delete pObject;
        return page;
    }
    // A new CUnknown starts with a count of zero. This temporary reference keeps it alive during
    // the query; the release below leaves the page's reference as the only one, or destroys the
    // object when the query failed.
    pObject->NonDelegatingAddRef();
    pObject->NonDelegatingQueryInterface(IID_IPropertyPage, reinterpret_cast<void**>(page.Receive()));
    pObject->NonDelegatingRelease();
    return page;
}

// Shows the About page for the object on a hidden parent and returns its product line.
std::string ProductLineShownFor(IUnknown* pObject)
{
    ComPtr<IPropertyPage> page = NewAboutPage();
    EXPECT_TRUE(page);
    // EXPECT_TRUE does not end the function, so the empty page has to be turned away here.
    if (!page)
    {
        return "";
    }
    CTestPageSite site;
    EXPECT_EQ(S_OK, page->SetPageSite(&site));
    EXPECT_EQ(S_OK, page->SetObjects(1, &pObject));

    PROPPAGEINFO info = {};
    EXPECT_EQ(S_OK, page->GetPageInfo(&info));
    EXPECT_STREQ(L"About", info.pszTitle);
    EXPECT_GT(info.size.cx, 0);
    // The page allocates the title with the task allocator and the caller frees it.
    CoTaskMemFree(info.pszTitle);

    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 300, NULL, NULL, NULL, NULL);
    const RECT rc = {0, 0, 354, 202};
    EXPECT_EQ(S_OK, page->Activate(parent, &rc, FALSE));
    char text[CAboutProperties::TEXT_CCH] = "";
    // The parent was created without children, so its first child is the window the page made in
    // Activate.
    HWND pageWindow = GetWindow(parent, GW_CHILD);
    GetDlgItemTextA(pageWindow, IDC_ABOUT_PRODUCT, text, sizeof(text));
    EXPECT_EQ(S_FALSE, page->IsPageDirty());
    EXPECT_EQ(S_OK, page->Deactivate());
    DestroyWindow(parent);

    // The page lets go of the object and then of the site, which is a local variable and must not
    // be referenced after the return.
    EXPECT_EQ(S_OK, page->SetObjects(0, NULL));
    EXPECT_EQ(S_OK, page->SetPageSite(NULL));
    return text;
}

TEST(AboutPageTest, ShowsTheFiltersNameOrTheDefaultProductLine)
{
    // Declared first so that it is destroyed last, after the filters are released.
    ComApartment com;
    ComPtr<CTestCommonSource> source;
    ASSERT_EQ(S_OK, MakeFilter(CTestCommonSource::CreateInstance, source));
    ComPtr<CTestRecordingSink> sink;
    *sink.Receive() = CTestRecordingSink::Create();
    ASSERT_TRUE(sink);

    struct Case
    {
        const char* what;
        IBaseFilter* filter;
        const char* productLine;
    };
    const Case cases[] = {
        {"a filter answering IKMAVBase", source.Get(), "Kova Test Source"},
        {"a filter without IKMAVBase", sink.Get(), "Kova Multimedia Processor"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The right-hand side is a std::string, so the texts are compared and not the pointers.
        EXPECT_EQ(c.productLine, ProductLineShownFor(c.filter));
    }
}

} // namespace
