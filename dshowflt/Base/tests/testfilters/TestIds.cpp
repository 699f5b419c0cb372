#include "TestIds.h"

const CLSID CLSID_TestDynamicTransform = {0x8D3A0002, 0x5E7B, 0x4C1A, {0x9F, 0x00, 0x4B, 0x6F, 0x5A, 0x7E, 0x00, 0x01}};
const CLSID CLSID_TestSink = {0x8D3A0003, 0x5E7B, 0x4C1A, {0x9F, 0x00, 0x4B, 0x6F, 0x5A, 0x7E, 0x00, 0x01}};
const CLSID CLSID_TestCopyTransform = {0x8D3A0004, 0x5E7B, 0x4C1A, {0x9F, 0x00, 0x4B, 0x6F, 0x5A, 0x7E, 0x00, 0x01}};
const CLSID CLSID_TestAboutPage = {0x8D3A0005, 0x5E7B, 0x4C1A, {0x9F, 0x00, 0x4B, 0x6F, 0x5A, 0x7E, 0x00, 0x01}};

HRESULT MakeTestVideoType(CMediaType *pmt, const GUID &subtype, WORD bitCount)
{
    VIDEOINFOHEADER *pvi =
        reinterpret_cast<VIDEOINFOHEADER *>(pmt->AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    if (pvi == NULL) {
        return E_OUTOFMEMORY;
    }
    ZeroMemory(pvi, sizeof(VIDEOINFOHEADER));
    pvi->AvgTimePerFrame = TEST_FRAME_TIME;
    pvi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    pvi->bmiHeader.biWidth = TEST_WIDTH;
    pvi->bmiHeader.biHeight = TEST_HEIGHT;
    pvi->bmiHeader.biPlanes = 1;
    pvi->bmiHeader.biBitCount = bitCount;
    pvi->bmiHeader.biCompression = BI_RGB;
    pvi->bmiHeader.biSizeImage = TEST_WIDTH * TEST_HEIGHT * bitCount / 8;
    pmt->SetType(&MEDIATYPE_Video);
    pmt->SetSubtype(&subtype);
    pmt->SetFormatType(&FORMAT_VideoInfo);
    pmt->SetTemporalCompression(FALSE);
    pmt->SetSampleSize(pvi->bmiHeader.biSizeImage);
    return S_OK;
}
