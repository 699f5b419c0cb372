/*
 * A test filter with a chosen number of input and output pins. A sample handed to it is copied to
 * each connected output, flushes are passed on likewise, and the end of the stream goes out once
 * no connected input is still open. Pins share one numbering, inputs first and then outputs, which
 * GetPin and the connect and disconnect counters both follow. The filter owns its pins and deletes
 * them with itself.
 */
#include "CTestJunction.h"

#include <new>

#include "CTestJunctionInputPin.h"
#include "CTestJunctionOutputPin.h"

namespace {

// {72B9D77E-96A7-4CBB-B9AB-0CC29897A73A}
const CLSID CLSID_TestJunction = {0x72b9d77e, 0x96a7, 0x4cbb, {0xb9, 0xab, 0x0c, 0xc2, 0x98, 0x97, 0xa7, 0x3a}};

} // namespace

// The caller gets one reference to release. NULL means a negative count, no memory or a pin that
// failed to build.
CTestJunction* CTestJunction::Create(int inputs, int outputs)
{
    if (inputs < 0 || outputs < 0)
    {
        return NULL;
    }
    HRESULT hr = S_OK;
    CTestJunction* pJunction = new (std::nothrow) CTestJunction(inputs, outputs, &hr);
    if (pJunction == NULL)
    {
        return NULL;
    }
    if (FAILED(hr))
    {
        // The reference count is still zero here, so the object is deleted directly; its
        // destructor frees the pins made so far.
        delete pJunction;
        return NULL;
    }
    pJunction->NonDelegatingAddRef();
    return pJunction;
}

CTestJunction::CTestJunction(int inputs, int outputs, HRESULT* phr)
    : CBaseFilter(NAME("Test junction"), NULL, &m_csFilter, CLSID_TestJunction), m_connectCalls(inputs + outputs, 0),
      m_disconnectCalls(inputs + outputs, 0)
{
    // With the room reserved, push_back does not reallocate, so it cannot throw and lose a pin
    // just made.
    m_inputs.reserve(inputs);
    m_outputs.reserve(outputs);
    // Room enough: "Out", ten digits and the terminator take 14 characters.
    WCHAR name[16];
    // The pins share phr, so the first failure ends this loop and keeps the output loop from
    // starting.
    for (int i = 0; i < inputs && SUCCEEDED(*phr); i++)
    {
        wsprintfW(name, L"In%d", i);
        m_inputs.push_back(new (std::nothrow) CTestJunctionInputPin(this, i, name, phr));
        if (m_inputs.back() == NULL)
        {
            *phr = E_OUTOFMEMORY;
        }
    }
    for (int i = 0; i < outputs && SUCCEEDED(*phr); i++)
    {
        wsprintfW(name, L"Out%d", i);
        // Outputs are numbered after the inputs: with two inputs, the first output is pin 2 and
        // uses counter 2.
        m_outputs.push_back(new (std::nothrow) CTestJunctionOutputPin(this, inputs + i, name, phr));
        if (m_outputs.back() == NULL)
        {
            *phr = E_OUTOFMEMORY;
        }
    }
}

CTestJunction::~CTestJunction()
{
    // Pins pass their reference counts on to the filter, so they are deleted rather than released.
    // A NULL left by a failed allocation does no harm to delete.
    for (CTestJunctionOutputPin* pPin : m_outputs)
    {
        delete pPin;
    }
    for (CTestJunctionInputPin* pPin : m_inputs)
    {
        delete pPin;
    }
}

int CTestJunction::GetPinCount()
{
    return static_cast<int>(m_inputs.size() + m_outputs.size());
}

CBasePin* CTestJunction::GetPin(int n)
{
    const int inputs = static_cast<int>(m_inputs.size());
    if (n < 0 || n >= GetPinCount())
    {
        return NULL;
    }
    if (n < inputs)
    {
        return m_inputs[n];
    }
    // With two inputs and one output, n = 2 gives m_outputs[0] and n = 3 has already returned
    // NULL.
    return m_outputs[n - inputs];
}

LONG CTestJunction::ConnectCalls(int n) const
{
    // A number outside the range reads as 0 calls.
    return n >= 0 && static_cast<size_t>(n) < m_connectCalls.size() ? m_connectCalls[n] : 0;
}

LONG CTestJunction::DisconnectCalls(int n) const
{
    return n >= 0 && static_cast<size_t>(n) < m_disconnectCalls.size() ? m_disconnectCalls[n] : 0;
}

void CTestJunction::ResetCounts()
{
    CAutoLock lock(&m_csFilter);
    m_connectCalls.assign(m_connectCalls.size(), 0);
    m_disconnectCalls.assign(m_disconnectCalls.size(), 0);
}

void CTestJunction::CountConnect(int n)
{
    // The index is not checked here, so n must be a pin number given out by the constructor.
    InterlockedIncrement(&m_connectCalls[n]);
}

void CTestJunction::CountDisconnect(int n)
{
    InterlockedIncrement(&m_disconnectCalls[n]);
}

// A pin can pass itself as the exception to learn what the other inputs agreed on. The pointer
// refers to the type held by that pin, so it must not outlive the pin.
const CMediaType* CTestJunction::InputType(const CTestJunctionInputPin* except) const
{
    for (const CTestJunctionInputPin* pPin : m_inputs)
    {
        if (pPin != except && pPin->IsConnected())
        {
            return &pPin->CurrentMediaType();
        }
    }
    return NULL;
}

// The first connected input decides; sizes of later ones are not compared.
long CTestJunction::InputBufferSize() const
{
    for (const CTestJunctionInputPin* pPin : m_inputs)
    {
        if (pPin->IsConnected())
        {
            return pPin->BufferSize();
        }
    }
    return 0;
}

HRESULT CTestJunction::DeliverToOutputs(IMediaSample* pSample)
{
    HRESULT result = S_OK;
    for (CTestJunctionOutputPin* pPin : m_outputs)
    {
        if (!pPin->IsConnected())
        {
            continue;
        }
        const HRESULT hr = pPin->DeliverCopy(pSample);
        // A failing output does not keep the sample from the rest. The first failure is returned,
        // and success codes such as S_FALSE come back as S_OK.
        if (FAILED(hr) && SUCCEEDED(result))
        {
            result = hr;
        }
    }
    return result;
}

HRESULT CTestJunction::InputEnded()
{
    // With two connected inputs, the first to end passes nothing on and the second releases the
    // end of stream. A pin must therefore report Ended() before it calls here, or it would hold
    // itself back. Unconnected inputs do not count.
    for (const CTestJunctionInputPin* pPin : m_inputs)
    {
        if (pPin->IsConnected() && !pPin->Ended())
        {
            return S_OK;
        }
    }
    for (CTestJunctionOutputPin* pPin : m_outputs)
    {
        if (pPin->IsConnected())
        {
            pPin->DeliverEndOfStream();
        }
    }
    return S_OK;
}

// Must be paired with EndFlushOutputs, since downstream pins refuse samples between the two calls.
void CTestJunction::BeginFlushOutputs()
{
    for (CTestJunctionOutputPin* pPin : m_outputs)
    {
        if (pPin->IsConnected())
        {
            pPin->DeliverBeginFlush();
        }
    }
}

void CTestJunction::EndFlushOutputs()
{
    for (CTestJunctionOutputPin* pPin : m_outputs)
    {
        if (pPin->IsConnected())
        {
            pPin->DeliverEndFlush();
        }
    }
}
