/*
 * Runs a property page that holds the decoder's interface from OnConnect to OnDisconnect and has
 * no setting to write back.
 */
#include "CSpeechDecoderProperties.h"

#include <new>

#include "resource.h"

CUnknown* CALLBACK CSpeechDecoderProperties::CreateInstance(LPUNKNOWN lpunk, HRESULT* phr)
{
    CSpeechDecoderProperties* pPage = new (std::nothrow) CSpeechDecoderProperties(lpunk);
    if (pPage == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
    return pPage;
}

CSpeechDecoderProperties::CSpeechDecoderProperties(LPUNKNOWN lpunk)
    : CBasePropertyPage(NAME("Decoder Property Page"), lpunk, IDD_DECODER_PAGE, IDS_DECODER_TITLE),
      m_bInitialized(FALSE)
{
}

HRESULT CSpeechDecoderProperties::OnConnect(IUnknown* pUnknown)
{
    // Whatever the reason for a failed query, the caller is told E_NOINTERFACE.
    if (FAILED(pUnknown->QueryInterface(IID_ISpeechDecoder, reinterpret_cast<void**>(m_pDecoder.Receive()))))
    {
        return E_NOINTERFACE;
    }
    return S_OK;
}

HRESULT CSpeechDecoderProperties::OnDisconnect()
{
    // Disconnecting with no decoder held is an error, so a second call in a row gives
    // E_UNEXPECTED.
    if (!m_pDecoder)
    {
        return E_UNEXPECTED;
    }
    m_pDecoder.Reset();
    return S_OK;
}

HRESULT CSpeechDecoderProperties::OnActivate()
{
    if (!m_pDecoder)
    {
        return S_FALSE;
    }
    m_bInitialized = TRUE;
    return S_OK;
}

HRESULT CSpeechDecoderProperties::OnDeactivate()
{
    m_bInitialized = FALSE;
    return S_OK;
}

HRESULT CSpeechDecoderProperties::OnApplyChanges()
{
    // The result is ignored, so applying succeeds with or without a decoder.
    OnActivate();
    return S_OK;
}
