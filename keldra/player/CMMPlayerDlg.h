// The media player: a dialog that plays one media file, URL or disc through the toolkit's play
// control. Callers build it on the stack with a feature word (MMPlayerFeature) that decides
// which menu items and controls exist, give it a name with SetFileName(name, TRUE) and run it
// modally. DoModal ends with IDCANCEL when the user closes it, with 101 when the first open
// fails (the media cannot be played) and with 102 when initialisation fails otherwise.
//
// What is open is one of three states (nothing, a file, a disc); every command and every
// enable decision asks the current state.
#pragma once

#include <memory>

#include "CDialog.h"
#include "CMMTimeParts.h"
#include "CString.h"
#include "CStringArray.h"
#include "CVxEnumeration.h"
#include "CVxSliderEx.h"
#include "CVxStatic.h"
#include "CVxStatusBar.h"
#include "CVxToolBarCtrl.h"
#include "CVxVolumeSlider.h"
#include "ComPtr.h"
#include "VXPROCESSORINFO.h"
#include "VexoraCapture.h"

class CCmdUI;
class CPlayerState;
class CNoFileAvailableState;
class CFileAvailableState;
class CDVDAvailableState;
class CMMRenderersOptionsProxy;

class CMMPlayerDlg : public CDialog
{
public:
    // Creates the play control; when it cannot be created a box says so and the constructor
    // throws CVxNotInitializedException. A failing setting of the new control throws
    // CVxHRFailedException.
    CMMPlayerDlg(CWnd* parent, DWORD features, HICON icon);
    ~CMMPlayerDlg() override;

    // Stores the name; with open set and the window up, opens it at once (an empty name closes
    // the media). A name equal to the medium that is loaded changes nothing. An open that fails
    // empties the name and throws CVxInvalidArgumentException.
    virtual void SetFileName(const CString& name, BOOL open);
    virtual CString GetFileName() const { return m_fileName; }
    virtual void SetStartFullScreen(BOOL start) { m_startFullScreen = start; }
    virtual BOOL GetStartFullScreen() const { return m_startFullScreen; }
    // Closes the media and ends the dialog.
    virtual void ExitPlayer();

    // The window caption: the box caption with nothing open, else "Playing - " and the name
    // after its last backslash.
    virtual void UpdateCaption();
    // Pane 137: position and duration; pane 136: the play state. Nothing without a status bar.
    virtual void UpdatePositionText();
    virtual void UpdateStateText();
    // Reads the media's duration (zero with nothing open).
    virtual void UpdateDuration();

    // Effects, decompressor and splitter pages, captions and renderers. Without a play control
    // these throw CVxNotInitializedException; a failing call of the control throws
    // CVxHRFailedException unless said otherwise.
    // The control's effect dialogs (audio, video), owned by the dialog.
    virtual void ShowAudioEffectsDialog();
    virtual void ShowVideoEffectsDialog();
    // The decoder's and splitter's pages; the video window is drawn again afterwards.
    virtual void ShowAudioDecompressorProperties();
    virtual void ShowVideoDecompressorProperties();
    virtual void ShowMPEGSplitterProperties();
    virtual BOOL HasAudioDecompressorProperties();
    virtual BOOL HasVideoDecompressorProperties();
    virtual BOOL HasMPEGSplitterProperties();
    virtual void ToggleCaptions();
    virtual BOOL AreCaptionsShown();
    // Selected effect `index` with its filter's settings; FALSE (the record untouched) when the
    // chain is shorter.
    virtual BOOL GetAudioEffect(int index, VXPROCESSORINFO& record);
    virtual BOOL GetVideoEffect(int index, VXPROCESSORINFO& record);
    // Closes the media, selects the registered effects the records name in their order, gives
    // each its settings and opens the media again. A record that cannot be applied shows its
    // failure and the next one follows. An empty list on an empty chain changes nothing.
    virtual void SetAudioEffects(const VXPROCESSORLIST& effects);
    virtual void SetVideoEffects(const VXPROCESSORLIST& effects);
    // Selected effect `index`'s page; CVxInvalidArgumentException beyond the chain; a failure of
    // the page shows its text.
    virtual void ShowAudioEffectProperties(int index);
    virtual void ShowVideoEffectProperties(int index);
    // Closes the media and empties both effect chains; a failure shows its text.
    virtual void ClearMedia();
    // The control's renderer collections; -1 selects the platform's default. No change while
    // the media plays or pauses.
    virtual void SelectAudioRenderer(int renderer);
    virtual int GetSelectedAudioRenderer();
    virtual BOOL CanChangeAudioRenderer();
    virtual void ListAudioRenderers(CVxEnumeration<int>& renderers);
    virtual void SelectMIDIRenderer(int renderer);
    virtual int GetSelectedMIDIRenderer();
    virtual BOOL CanChangeMIDIRenderer();
    virtual void ListMIDIRenderers(CVxEnumeration<int>& renderers);

    // The collections and kinds of the audio or the video effect chain.
    struct EffectChain;

    HACCEL GetAccelerators() const { return m_accelerators; }
    CPlayerState* GetState() const { return m_state; }
    IVexoraPlayControl* GetPlayControl() const { return m_control.Get(); }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The registered messages: the play control's notifications and the delayed start.
    static const UINT s_notificationMessage;
    static const UINT s_startPlaybackMessage;

protected:
    LRESULT OnPlayerNotification(WPARAM kind, LPARAM value);
    LRESULT OnStartPlayback(WPARAM, LPARAM);
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
    void OnHScroll(UINT code, UINT position, HWND scrollBar);
    void OnTransport(UINT id);
    void OnUpdateTransport(CCmdUI* pCmdUI);
    void OnClose();
    void OnUpdateClose(CCmdUI* pCmdUI);
    void OnExit();
    void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    void OnPlayDisc();
    void OnUpdatePlayDisc(CCmdUI* pCmdUI);
    void OnDestroy();
    void OnEffectCommand(UINT id);
    void OnUpdateEffectCommand(CCmdUI* pCmdUI);
    void OnRendererCommand(UINT id);
    void OnUpdateRendererCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void Initialize();
    void CreateVideoWindow();
    void ShowBottomRow();
    void CreateStatusBar();
    void CreateToolBar();
    // Every change of media goes through here; see SetFileName.
    void Open();
    // The control's source set to the name; FALSE when it could not be set. Reports streams
    // that no decoder could render.
    BOOL SetSource();
    void ReportUnrenderedStreams();
    void ChooseMediaState();
    void ResetSeekSlider();
    // The first DVD (VIDEO_TS\\VIDEO_TS.IFO) or VCD (MPEGAV\\*.dat) file on a CD-ROM drive that
    // holds a disc; empty when none does.
    CString FindDisc() const;
    void UpdateToolBar();
    void RunTransport(UINT id);
    void StepOrSkip(BOOL forward);
    void ToggleRepeat();
    void OnSeekScroll();
    // Volume (-40..0 dB; the control speaks hundredths), balance (-100..100) and play rate.
    void UpdateVolumeSlider();
    void UpdateBalanceSlider();
    void UpdateRateCombo();
    void OnRateChange();
    void OnSoundScroll(HWND slider);
    CString VolumeTipText();
    CString BalanceTipText();
    // The seek slider's selection markers moved: the control's selection follows.
    void OnSeekSelectionMoved(BOOL start);
    // The sliders' notices (tips, selection markers); FALSE for others.
    BOOL OnSliderNotify(NMHDR* header);
    // A tool tip's text for any id: the second part of the string resource of the id (or of
    // the control the tip names); FALSE when there is no such string.
    BOOL OnToolTipText(NMHDR* header);
    // A failed call in a command: the disc's refusals only beep, others show their text.
    void ReportFailure(HRESULT hr, const CString& text);
    void RequirePlayControl() const;
    void ShowPropertyDialog(long kind, HWND owner);
    BOOL HasPropertyDialog(long kind);
    BOOL GetEffect(const EffectChain& chain, int index, VXPROCESSORINFO& record);
    void SetEffects(const EffectChain& chain, const VXPROCESSORLIST& effects);
    void AppendEffect(const EffectChain& chain, IVexoraProcessorList* registered, IVexoraProcessorList* selected,
                      const VXPROCESSORINFO& effect);
    void ShowEffectProperties(const EffectChain& chain, int index);
    // The renderer choices the feature word keeps, their renderers appended to their submenus.
    void FillRendererMenus(HMENU menu);

    struct ReleaseRendererChoice
    {
        void operator()(CMMRenderersOptionsProxy* choice) const;
    };

    CVxToolBarCtrl m_toolBar;
    CVxVolumeSlider m_volumeSlider;
    CVxSliderEx m_seekSlider;
    CVxStatic m_videoWindow;
    CVxStatic m_videoArea;
    CVxStatusBar m_statusBar;
    CVxSliderEx m_balanceSlider;
    ComPtr<IVexoraPlayControl> m_control;
    CMMTimeParts m_duration;
    std::unique_ptr<CNoFileAvailableState> m_noFileState;
    std::unique_ptr<CFileAvailableState> m_fileState;
    std::unique_ptr<CDVDAvailableState> m_dvdState;
    CPlayerState* m_state = nullptr;
    CString m_fileName;
    DWORD m_features;
    HICON m_icon;
    BOOL m_trackPlacement = FALSE;
    HACCEL m_accelerators = nullptr;
    BOOL m_startFullScreen = FALSE;
    CStringArray m_cdromDrives;
    std::unique_ptr<CMMRenderersOptionsProxy, ReleaseRendererChoice> m_audioRenderers;
    std::unique_ptr<CMMRenderersOptionsProxy, ReleaseRendererChoice> m_midiRenderers;
};
