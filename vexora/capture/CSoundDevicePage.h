// The sound device page of the capture control (page kind 16): the format the selected sound
// device records with, chosen from the formats its capture pin offers through
// IAMStreamConfig. The page is shown for that pin; the format it sets is used from the next
// recording on.
#pragma once

#include <streams.h>

#include <vector>

class CSoundDevicePage : public CBasePropertyPage
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN pUnk, HRESULT* phr);
    ~CSoundDevicePage() override;

    HRESULT OnConnect(IUnknown* pUnknown) override;
    HRESULT OnDisconnect() override;
    HRESULT OnActivate() override;
    HRESULT OnDeactivate() override;
    HRESULT OnApplyChanges() override;
    INT_PTR OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    explicit CSoundDevicePage(LPUNKNOWN pUnk);

    void ReleaseConfig();
    // Reads the pin's PCM formats and the one it records with now.
    HRESULT ReadFormats();

    IAMStreamConfig* m_pConfig;
    std::vector<CMediaType> m_formats;
    int m_choice;
    bool m_active;
};
