/*
 * Sets the options for a downstream reconnection and words the message shown when one fails.
 */
#include "ReconnectGraph.h"

#include "ReconnectDownstream.h"

HRESULT KChangeMT(IGraphBuilder* pGraphBuilder, IPin* pOutputPin, const AM_MEDIA_TYPE* pmt, BOOL bRestart)
{
    if (pGraphBuilder == NULL || pOutputPin == NULL || pmt == NULL)
        return E_POINTER;
    const ReconnectOptions options = {KMAX_CONNECTIONS, ReconnectOverflow::Truncate, bRestart != FALSE};
    return ReconnectDownstreamWith(pGraphBuilder, pOutputPin, pmt, options);
}

void ShowReconnectFailure(HRESULT hr)
{
    // Every code but the refused type gets the general text, even a success code, so callers must
    // test for failure first.
    if (hr == VFW_E_TYPE_NOT_ACCEPTED)
        KovaMessageBox(
            NULL, "The down stream filter refused the change.\rYou can try changing the display mode to 24 or 32-bit",
            "Fail", MB_OK | MB_TASKMODAL);
    else
        KovaMessageBox(NULL, "The requested change has failed\rYou can try changing the display mode to 24 or 32-bit",
                       "Error", MB_OK | MB_TASKMODAL);
}
