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

#include "CAnchorLayout.h"
#include "CDialog.h"
#include "CMMPlayerPreviewWnd.h"
#include "CMMTimeParts.h"
#include "CString.h"
#include "CStringArray.h"
#include "CVxButton.h"
#include "CVxEnumeration.h"
#include "CVxSliderEx.h"
#include "CVxStatic.h"
#include "CVxStatusBar.h"
#include "CVxToolBarCtrl.h"
#include "CVxVolumeSlider.h"
#include "MMPlayerBuild.h"
#include "PlayerRestoredPicture.h"
#include "PlayerStartWhenShown.h"
#include "PlayerTexts.h"
#include "PlayerWindowPlacement.h"
#include "RefPtr.h"
#include "VXPROCESSORINFO.h"
#include "VexoraCapture.h"

class CCmdUI;
class CPlayerState;
class CNoFileAvailableState;
class CFileAvailableState;
class CDVDAvailableState;
struct PlayerLayoutDecision;
struct PlayerLayoutInput;
struct PlayerVideoWindows;
class CMMRenderersOptionsProxy;

class CMMPlayerDlg : public CDialog
{
public:
    // Creates the play control; when it cannot be created a box says so and the constructor
    // throws CVxNotInitializedException. A failing setting of the new control throws
    // CVxHRFailedException.
    CMMPlayerDlg(CWnd* parent, DWORD features, HICON icon, MMPlayerBuild build = MMPlayerBuild::Program);
    ~CMMPlayerDlg() override;

    // Stores the name; with open set and the window up, opens it at once (an empty name closes
    // the media). A name equal to the medium that is loaded changes nothing. An open that fails
    // empties the name and throws CVxInvalidArgumentException.
    virtual void SetFileName(const CString& name, BOOL open);
    virtual CString GetFileName() const { return m_fileName; }
    virtual void SetStartFullScreen(BOOL start) { m_startFullScreen = start; }
    virtual BOOL GetStartFullScreen() const { return m_startFullScreen; }

    // The values callers remember between sessions, and the video layout they shape. The fit
    // options are plain stores; the View commands apply them.
    virtual void SetFitPlayerToVideo(BOOL fit) { m_fitPlayerToVideo = fit; }
    virtual BOOL GetFitPlayerToVideo() const { return m_fitPlayerToVideo; }
    virtual void SetFitVideoToPlayer(BOOL fit, BOOL maintainAspect);
    virtual BOOL GetFitVideoToPlayer() const { return m_fitVideoToPlayer; }
    virtual BOOL GetMaintainAspectRatio() const { return m_maintainAspect; }
    // Any of the three may be null. Applied at once when the window exists, else when it is
    // initialised (MMPlacementMode).
    virtual void SetWindowPlacement(const POINT* position, const SIZE* size, const int* mode);
    virtual void GetWindowPlacement(POINT* position, SIZE* size, int* mode) const;
    // Stores the level; with the window up, selects it in the zoom combo and zooms the video
    // (an unknown level is stored but changes nothing).
    virtual void SetZoomLevel(int level);
    virtual int GetZoomLevel() const { return m_zoomLevel; }
    // While the control's lock flag is set the dialog and its video window keep their places.
    virtual void SetLockWindowPos(BOOL lock);
    virtual BOOL IsLockWindowPos();
    virtual BOOL IsFullScreen();
    virtual void LeaveFullScreen();
    // View > DV Playback Size: 0 or 1000..1003.
    virtual void SetDVPlaybackSize(int code);
    virtual int GetDVPlaybackSize();
    virtual BOOL IsDVSource();
    virtual BOOL HasNoBottomRow() const;
    // The video window the zoom level's size, centred in the video area; an unknown level
    // changes nothing.
    virtual void ApplyZoom(int level);
    virtual void ApplyVideoLayout();
    virtual void ApplyFitPlayerToVideo();
    virtual void ApplyFitVideoToPlayer();
    // ApplyVideoLayout when there is video; a failure shows its text.
    virtual void UpdateLayoutIfVideo();
    // Closes the media and ends the dialog.
    virtual void ExitPlayer();

    // Playback from code: each acts only when the open medium allows it. Sound settings work
    // before the window exists: volume in decibels (-40..0), balance in percent (-100..100,
    // negative to the left); values outside their range are ignored. A failing call into the
    // play control throws CVxHRFailedException.
    virtual void Play();
    virtual void Stop();
    virtual void Pause();
    virtual void SetBalance(int balance);
    virtual int GetBalance();
    virtual void SetVolume(int volume);
    virtual int GetVolume();
    virtual void SetMute(BOOL mute);
    virtual BOOL GetMute();
    // The filter of File > Open > File... ("name|patterns|...||"); empty offers all files.
    virtual void SetOpenFileFilter(const CString& filter) { m_openFileFilter = filter; }
    virtual CString GetOpenFileFilter() const { return m_openFileFilter; }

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

    // The registered messages: the play control's notifications, the delayed start and the
    // video window's move while the window is locked. Every dialog registers those its build
    // uses as it is built, the library's build only the notifications; a message never
    // registered stays 0, which the message map passes by.
    static UINT s_notificationMessage;
    static UINT s_startPlaybackMessage;
    static UINT s_previewWindowPosChangingMessage;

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
    // Layout, full screen and placement.
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    LRESULT OnMove(WPARAM, LPARAM);
    LRESULT OnGetMinMaxInfo(WPARAM, LPARAM info);
    LRESULT OnWindowPosChanging(WPARAM, LPARAM windowPos);
    LRESULT OnShowWindow(WPARAM show, LPARAM);
    LRESULT OnKeyDown(WPARAM key, LPARAM flags);
    LRESULT OnSysKeyDown(WPARAM key, LPARAM flags);
    LRESULT OnPreviewWindowPosChanging(WPARAM, LPARAM);
    void OnZoomChange();
    void OnDVSize(UINT id);
    void OnUpdateDVSize(CCmdUI* pCmdUI);
    void OnFitPlayerToVideo();
    void OnUpdateFitPlayerToVideo(CCmdUI* pCmdUI);
    void OnMaintainAspect();
    void OnUpdateMaintainAspect(CCmdUI* pCmdUI);
    void OnStretch();
    void OnUpdateStretch(CCmdUI* pCmdUI);
    void OnFullScreen();
    void OnUpdateFullScreen(CCmdUI* pCmdUI);
    // Mute button, context menu, File > Open and the disc's commands.
    void OnMute();
    LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
    void OnOpenFile();
    void OnOpenURL();
    void OnDvdCommand(UINT id);
    void OnUpdateDvdCommand(CCmdUI* pCmdUI);
    void OnEffectCommand(UINT id);
    void OnUpdateEffectCommand(CCmdUI* pCmdUI);
    void OnRendererCommand(UINT id);
    void OnUpdateRendererCommand(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    static void RegisterMessages(MMPlayerBuild build);
    // The text of the id in this build's table.
    CString Text(PlayerTextId id) const { return PlayerTexts(m_build).GetString(id); }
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
    // A medium just opened starts playing: at once in the library's build, else through the
    // delayed start message.
    // Starts the video just opened, once the dialog shows (BeginPlayback).
    void StartPlayback();
    void BeginPlayback();
    void ResetSeekSlider();
    // The first DVD (VIDEO_TS\\VIDEO_TS.IFO) or VCD (MPEGAV\\*.dat) file on a CD-ROM drive that
    // holds a disc; empty when none does. Virtual so that a test can stand a disc in the drive.
    virtual CString FindDisc() const;
    // Opens the name; an open that fails says "Can't play file" and leaves the player empty.
    void OpenOrSayCannotPlay(const CString& name);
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
    // Layout: the window cut above the bottom row, the resize rules, what the decisions look
    // at and carrying them out, the zoom combo, placement and its tracking.
    void DropBottomRow();
    void SetUpResizeRules();
    PlayerVideoWindows VideoWindows();
    PlayerLayoutInput LayoutInput();
    void CarryOut(const PlayerLayoutDecision& decision, const PlayerLayoutInput& input);
    void UpdateZoomCombo();
    void SelectZoomItem();
    // The video area was resized: the video fills it or keeps its zoomed size.
    void OnVideoAreaResized();
    void ApplyWindowPlacement();
    void TrackPlacement();
    void ToggleFullScreen();
    // Runs a layout step; a failure shows its text.
    void ShowingFailures(void (CMMPlayerDlg::*step)());
    // The mute button shows the control's mute and is enabled while the medium has sound.
    void CreateMuteButton();
    void UpdateMuteButton();
    // A disc event (notification kind 4): its code and first parameter.
    void OnDvdEvent(long code, LONG_PTR parameter);
    void OnDvdError(LONG_PTR error);
    void RequirePlayControl() const;
    void ShowPropertyDialog(long kind, HWND owner);
    // The same with the window-position lock set while the dialog is up.
    void ShowPropertyDialogLocked(long kind, HWND owner);
    BOOL HasPropertyDialog(long kind);
    BOOL GetEffect(const EffectChain& chain, int index, VXPROCESSORINFO& record);
    void SetEffects(const EffectChain& chain, const VXPROCESSORLIST& effects);
    void AppendEffect(const EffectChain& chain, IVexoraProcessorList* registered, IVexoraProcessorList* selected,
                      const VXPROCESSORINFO& effect);
    void ShowEffectProperties(const EffectChain& chain, int index);
    // The renderer choices the feature word keeps, their renderers appended to their submenus.
    void FillRendererMenus(HMENU menu);

    CVxToolBarCtrl m_toolBar;
    CVxVolumeSlider m_volumeSlider;
    CVxSliderEx m_seekSlider;
    CMMPlayerPreviewWnd m_videoWindow;
    CVxStatic m_videoArea;
    CVxStatusBar m_statusBar;
    CVxSliderEx m_balanceSlider;
    RefPtr<IVexoraPlayControl> m_control;
    CMMTimeParts m_duration;
    std::unique_ptr<CNoFileAvailableState> m_noFileState;
    std::unique_ptr<CFileAvailableState> m_fileState;
    std::unique_ptr<CDVDAvailableState> m_dvdState;
    CPlayerState* m_state = nullptr;
    CString m_fileName;
    DWORD m_features;
    HICON m_icon;
    MMPlayerBuild m_build;
    BOOL m_trackPlacement = FALSE;
    HACCEL m_accelerators = nullptr;
    BOOL m_startFullScreen = FALSE;
    CStringArray m_cdromDrives;
    // Layout, zoom and placement.
    CAnchorLayout m_layout;
    // The picture delivered again once the window is back from minimised.
    PlayerRestoredPicture m_restoredPicture;
    PlayerStartWhenShown m_startWhenShown;
    int m_zoomLevel = 3;
    BOOL m_fitPlayerToVideo = TRUE;
    BOOL m_fitVideoToPlayer = FALSE;
    BOOL m_maintainAspect = TRUE;
    PlayerWindowPlacement m_placement;
    RECT m_minimumWindowRect = {0, 0, 0, 0};
    CVxButton m_muteButton;
    CString m_openFileFilter;
    RefPtr<CMMRenderersOptionsProxy> m_audioRenderers;
    RefPtr<CMMRenderersOptionsProxy> m_midiRenderers;
};
