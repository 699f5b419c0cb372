/*
 * Builds the tee's three pins and fans out what the input pin hands over. Samples, end of stream
 * and flushes go to the preview output first and then to the capture output, and the capture
 * output's result alone travels back upstream. The pins share the filter's critical section and
 * live as long as the filter.
 */
#include "CPreviewTee.h"

#include <new>

#include "CPreviewTeeInputPin.h"
#include "CPreviewTeeOutputPin.h"
#include "VexoraCaptureIds.h"

CPreviewTee::CPreviewTee(HRESULT* phr)
    : CBaseFilter(TEXT("Vexora preview tee"), NULL, &m_csFilter, CLSID_VexoraPreviewTee), m_pInput(NULL),
      m_pCapture(NULL), m_pPreview(NULL)
{
    m_pInput = new (std::nothrow) CPreviewTeeInputPin(this, &m_csFilter, phr);
    m_pCapture = new (std::nothrow) CPreviewTeeOutputPin(this, &m_csFilter, phr, L"Capture", false);
    m_pPreview = new (std::nothrow) CPreviewTeeOutputPin(this, &m_csFilter, phr, L"Preview", true);
    // The filter can still be destroyed after this, as deleting NULL does nothing, but the creator
    // must check the result before using the pins.
    if (m_pInput == NULL || m_pCapture == NULL || m_pPreview == NULL)
    {
        *phr = E_OUTOFMEMORY;
    }
}

CPreviewTee::~CPreviewTee()
{
    delete m_pInput;
    delete m_pCapture;
    delete m_pPreview;
}

CBasePin* CPreviewTee::GetPin(int n)
{
    switch (n)
    {
    case 0:
        return m_pInput;
    case 1:
        return m_pCapture;
    case 2:
        return m_pPreview;
    default:
        return NULL;
    }
}

const CMediaType* CPreviewTee::InputType() const
{
    // The pointer leads into the input pin itself, so it must not be kept beyond the connection.
    return m_pInput->IsConnected() ? &m_pInput->CurrentMediaType() : NULL;
}

HRESULT CPreviewTee::Deliver(IMediaSample* pSample)
{
    // A preview that fails is no reason to stop the recording.
    m_pPreview->Send(pSample);
    return m_pCapture->Send(pSample);
}

HRESULT CPreviewTee::DeliverEndOfStream()
{
    m_pPreview->SendEndOfStream();
    return m_pCapture->SendEndOfStream();
}

HRESULT CPreviewTee::DeliverBeginFlush()
{
    m_pPreview->SendBeginFlush();
    return m_pCapture->SendBeginFlush();
}

HRESULT CPreviewTee::DeliverEndFlush()
{
    m_pPreview->SendEndFlush();
    return m_pCapture->SendEndFlush();
}
