// The AVI format page of the capture control (page kind 21) and of the convert control's AVI
// writer (page kind 2): the master stream, whose length the other streams are stretched to, and
// whether the file is fully interleaved. It edits a capture control through IVexoraCapture, so
// it needs no capture graph, or an AVI writer through IConfigAviMux and IConfigInterleaving
// (streams numbered video first). An interleave mode other than full and default that was set
// before is kept unless the user changes the check box.
#pragma once

#include <streams.h>

#include "VexoraCapture.h"

class CAviFormatPage : public CBasePropertyPage
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CAviFormatPage() override;

    HRESULT OnConnect(IUnknown* pUnknown) override;
    HRESULT OnDisconnect() override;
    HRESULT OnActivate() override;
    HRESULT OnDeactivate() override;
    HRESULT OnApplyChanges() override;
    INT_PTR OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    explicit CAviFormatPage(LPUNKNOWN pUnk);

    void ReleaseControl();
    // The master stream and interleave mode of the object shown.
    HRESULT ReadSettings(long& master, long& interleave);
    HRESULT WriteMaster(long master);
    HRESULT WriteInterleave(long interleave);

    // One of these is the object shown: a capture control, or an AVI writer.
    IVexoraCapture* m_pControl;
    IConfigAviMux* m_pMux;
    IConfigInterleaving* m_pInterleaving;
    // The choices on the page: master stream (-1 none, 0 video, 1 audio) and full interleaving.
    long m_master;
    bool m_full;
    bool m_active;
};
