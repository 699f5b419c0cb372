// The encoder's settings page "Encoder Settings": key frame spacing (0..150)
// and quality factor (1..9), written to the filter through ITorvexEncoder.
#pragma once

#include <streams.h>

#include "TorvexEncoder.h"

class CScrEncoderProperties : public CBasePropertyPage
{
public:
    static CUnknown* CALLBACK CreateInstance(LPUNKNOWN lpunk, HRESULT* phr);

    HRESULT OnConnect(IUnknown* pUnknown) override;
    HRESULT OnDisconnect() override;
    HRESULT OnActivate() override;
    HRESULT OnDeactivate() override;
    HRESULT OnApplyChanges() override;
    INT_PTR OnReceiveMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    explicit CScrEncoderProperties(LPUNKNOWN lpunk);

    void ReadFromFilter();
    void FillControls();
    void OnSpacingChanged();
    void OnQualityScrolled();
    void ShowHelpFor(HWND control);
    void SetSpacingText(LONG spacing);

    // Holds a reference from OnConnect to OnDisconnect and is NULL outside that span.
    ITorvexEncoder* m_pEncoder;
    LONG m_spacing;
    BYTE m_quality;
    // With m_startQuality, the values last applied or first read, put back when pending changes
    // are dropped.
    LONG m_startSpacing;
    BYTE m_startQuality;
    // False while the controls are being filled, so their messages are not taken as edits.
    bool m_active;
    // True only while SetSpacingText writes the field.
    bool m_writingSpacing;
    // Id of the control whose help is showing, 0 for none.
    int m_helpControl;
};
