// Stream persistence with and without the version text, and the About page on a hidden site.
#include <string>

#include "AboutResource.h"
#include "CAboutProperties.h"
#include "CTestPageSite.h"
#include "TestGraph.h"

namespace {

// The caller owns the one reference returned. TRUE ties the memory block to the stream, so the
// last Release frees both. A failed creation is only recorded here, and NULL goes back to the
// caller.
IStream* NewMemoryStream()
{
    IStream* pStream = NULL;
    EXPECT_EQ(S_OK, CreateStreamOnHGlobal(NULL, TRUE, &pStream));
    return pStream;
}

ULONGLONG StreamSize(IStream* pStream)
{
    STATSTG stat;
    // STATFLAG_NONAME keeps Stat from allocating a name string, which would have to be freed here.
    EXPECT_EQ(S_OK, pStream->Stat(&stat, STATFLAG_NONAME));
    return stat.cbSize.QuadPart;
}

// Writing leaves the seek position at the end of the data, so a stream must be rewound before Read
// or Load can see what was saved.
void Rewind(IStream* pStream)
{
    LARGE_INTEGER zero = {};
    EXPECT_EQ(S_OK, pStream->Seek(zero, STREAM_SEEK_SET, NULL));
}

TEST(PersistStreamTest, VersionedRecordRoundTripsThroughAMemoryStream)
{
    // Declared first so that it is destroyed last, after the filters and streams below have been
    // released.
    ComApartment com;
    CTestSource* pSaved = MakeFilter<CTestSource>(CTestSource::CreateInstance);
    CTestSource* pLoaded = MakeFilter<CTestSource>(CTestSource::CreateInstance);
    ASSERT_TRUE(pSaved && pLoaded);
    ASSERT_EQ(S_OK, pSaved->put_FrameLimit(77));
    EXPECT_EQ(S_OK, pSaved->IsDirty());

    IStream* pStream = NewMemoryStream();
    // The second argument asks Save to clear the dirty flag, which put_FrameLimit set: IsDirty
    // goes from S_OK to S_FALSE.
    ASSERT_EQ(S_OK, pSaved->Save(pStream, TRUE));
    EXPECT_EQ(S_FALSE, pSaved->IsDirty());
    // The version text, then the 4-byte record.
    EXPECT_EQ(static_cast<ULONGLONG>(CPersistStream::VERSION_TEXT_BYTES + 4), StreamSize(pStream));
    ULARGE_INTEGER max;
    ASSERT_EQ(S_OK, pSaved->GetSizeMax(&max));
    // 24 bytes of version text (12 wide characters of 2 bytes) and the 4-byte record: 24 + 4 = 28,
    // the size the stream really has.
    EXPECT_EQ(28u, max.QuadPart);

    Rewind(pStream);
    WCHAR text[12];
    ULONG read = 0;
    ASSERT_EQ(S_OK, pStream->Read(text, sizeof(text), &read));
    // The version is text padded to a fixed width: ten spaces, the digit and one closing space. No
    // terminator is read, so the string is built with an explicit length of 12.
    EXPECT_EQ(std::wstring(L"          3 "), std::wstring(text, 12));

    Rewind(pStream);
    ASSERT_EQ(S_OK, pLoaded->Load(pStream));
    LONG limit = 0;
    ASSERT_EQ(S_OK, pLoaded->get_FrameLimit(&limit));
    EXPECT_EQ(77, limit);

    // A stream that ends inside the record is refused and changes nothing.
    IStream* pShort = NewMemoryStream();
    ASSERT_EQ(S_OK, CPersistStream::WriteInt(pShort, 3));
    Rewind(pShort);
    EXPECT_HRESULT_FAILED(pLoaded->Load(pShort));
    ASSERT_EQ(S_OK, pLoaded->get_FrameLimit(&limit));
    // The 77 comes from the complete Load above, so it shows that the failed Load did not
    // overwrite the limit.
    EXPECT_EQ(77, limit);

    pShort->Release();
    pStream->Release();
    ReleaseFilter(pSaved);
    ReleaseFilter(pLoaded);
}

TEST(PersistStreamTest, VersionZeroWritesTheRecordAlone)
{
    ComApartment com;
    CTestDynamicTransform* pFilter = MakeFilter<CTestDynamicTransform>(CTestDynamicTransform::CreateInstance);
    ASSERT_NE(nullptr, pFilter);
    IStream* pStream = NewMemoryStream();
    ASSERT_EQ(S_OK, pFilter->Save(pStream, FALSE));
    // Just the 4-byte record: with version text in front, as in the test above, the size would be
    // 28.
    EXPECT_EQ(4u, StreamSize(pStream));
    pStream->Release();
    ReleaseFilter(pFilter);
}

// Shows the About page for the object on a hidden parent and returns its product line.
std::string ProductLineShownFor(IUnknown* pObject)
{
    HRESULT hr = S_OK;
    CUnknown* pPageObject = CAboutProperties::CreateInstance(NULL, &hr);
    EXPECT_NE(nullptr, pPageObject);
    // The page is held by a reference of its own while the interface is queried. Once that is
    // released, pPage is the only owner, and its Release at the end destroys the page.
    pPageObject->NonDelegatingAddRef();
    IPropertyPage* pPage = NULL;
    EXPECT_EQ(S_OK, pPageObject->NonDelegatingQueryInterface(IID_IPropertyPage, reinterpret_cast<void**>(&pPage)));
    pPageObject->NonDelegatingRelease();

    CTestPageSite site;
    // The site and the object must both be set before Activate, because the page fills its text
    // from the object it was given.
    EXPECT_EQ(S_OK, pPage->SetPageSite(&site));
    EXPECT_EQ(S_OK, pPage->SetObjects(1, &pObject));

    PROPPAGEINFO info = {};
    EXPECT_EQ(S_OK, pPage->GetPageInfo(&info));
    EXPECT_STREQ(L"About", info.pszTitle);
    EXPECT_GT(info.size.cx, 0);
    // GetPageInfo allocates the title with the COM task allocator and leaves freeing it to the
    // caller.
    CoTaskMemFree(info.pszTitle);

    // Without WS_VISIBLE the parent never appears, and neither does the page created inside it.
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 300, NULL, NULL, NULL, NULL);
    const RECT rc = {0, 0, 354, 202};
    EXPECT_EQ(S_OK, pPage->Activate(parent, &rc, FALSE));
    char text[CAboutProperties::TEXT_CCH] = "";
    // Activate made the page's dialog a child of the parent, which has no other children. The text
    // has to be read before Deactivate destroys that window.
    HWND page = GetWindow(parent, GW_CHILD);
    GetDlgItemTextA(page, IDC_ABOUT_PRODUCT, text, sizeof(text));
    EXPECT_EQ(S_FALSE, pPage->IsPageDirty());
    EXPECT_EQ(S_OK, pPage->Deactivate());
    DestroyWindow(parent);

    // The page gives up its object and then its site. The site is a local variable, so the page
    // must not keep a pointer to it after this function returns.
    EXPECT_EQ(S_OK, pPage->SetObjects(0, NULL));
    EXPECT_EQ(S_OK, pPage->SetPageSite(NULL));
    pPage->Release();
    return text;
}

TEST(AboutPageTest, ShowsTheProductLineOfTheFilter)
{
    ComApartment com;
    CTestSource* pSource = MakeFilter<CTestSource>(CTestSource::CreateInstance);
    ASSERT_NE(nullptr, pSource);
    EXPECT_EQ("Kova Test Source", ProductLineShownFor(static_cast<IBaseFilter*>(pSource)));
    ReleaseFilter(pSource);
}

TEST(AboutPageTest, KeepsTheDefaultProductLineWithoutIKMAVBase)
{
    ComApartment com;
    CTestSink* pSink = MakeFilter<CTestSink>(CTestSink::CreateInstance);
    ASSERT_NE(nullptr, pSink);
    // The sink offers no name of its own through the interface, so the page keeps its default line
    // instead of failing or showing an empty one.
    EXPECT_EQ("Kova Multimedia Processor", ProductLineShownFor(static_cast<IBaseFilter*>(pSink)));
    ReleaseFilter(pSink);
}

} // namespace
