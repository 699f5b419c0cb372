// The audio replacer: a modal dialog that plays a video, records a narration from a sound device
// while the picture runs, and merges the picture with the narration into a temporary file that
// then plays in the dialog. The opened video changes only when the user saves.
//
// Callers construct it, give it the temporary folder (SetTempFolder) and the remembered
// unstable-codec warning flag, run DoModal and store GetShowUnstableCodecWarning back. What is
// open is one of three states (nothing, a file, a narration being recorded); every command and
// every enable decision asks the current state.
#pragma once

#include <memory>

#include "CAnchorLayout.h"
#include "CComboBox.h"
#include "CDialog.h"
#include "CMMNarrationMerge.h"
#include "CMMTimeParts.h"
#include "CSliderCtrl.h"
#include "CString.h"
#include "CVxButton.h"
#include "CVxStatic.h"
#include "CVxStatusBar.h"
#include "CVxToolBarCtrl.h"
#include "CVxVolumeSlider.h"
#include "RefPtr.h"
#include "IAudioReplacerStateOwner.h"
#include "IVxExtension.h"
#include "PlayerRestoredPicture.h"
#include "PlayerWindowPlacement.h"
#include "VexoraCapture.h"

class CCmdUI;
class CAudioReplacerState;
class CAudioRepNoFileAvailableState;
class CAudioRepFileAvailableState;
class CAudioRepRecordingState;
struct PlayerLayoutDecision;
struct PlayerLayoutInput;
struct PlayerVideoWindows;

class CMMAudioReplacerDlg : public CDialog,
                            public IVxExtension,
                            public CMMNarrationMerge,
                            private IAudioReplacerStateOwner
{
public:
    // Creates the play, capture and convert controls: when one cannot be created a box says so
    // and CVxNotInitializedException is thrown; a start value the toolkit refuses throws
    // CVxHRFailedException. Without any sound capture device the replacer still plays, with
    // Record unavailable. The icon is shown in the caption and not owned.
    CMMAudioReplacerDlg(CWnd* parent, HICON icon);
    ~CMMAudioReplacerDlg() override;

    // Stores the name; with the window up, opens it (and plays it when asked). An empty name
    // closes the video. An open that fails empties the name and throws
    // CVxInvalidArgumentException.
    virtual void SetFileName(const CString& name, BOOL play);
    virtual CString GetFileName() const { return m_fileName; }
    virtual void SetFitWindowToVideo(BOOL fit) { m_fitWindowToVideo = fit; }
    virtual BOOL GetFitWindowToVideo() const { return m_fitWindowToVideo; }
    virtual void SetFitVideoToWindow(BOOL fit, BOOL maintainAspect);
    virtual BOOL GetFitVideoToWindow() const { return m_fitVideoToWindow; }
    virtual BOOL GetMaintainAspectRatio() const { return m_maintainAspect; }
    virtual void ToggleCaptions();
    virtual BOOL AreCaptionsShown();
    virtual void ShowAudioDecompressorProperties();
    virtual void ShowVideoDecompressorProperties();
    virtual BOOL HasVideo();
    virtual BOOL HasAudio();
    virtual BOOL HasCaptions();
    // Any of the three may be null; applied at once when the window exists (MMPlacementMode).
    virtual void SetWindowPlacement(const POINT* position, const SIZE* size, const int* mode);
    virtual void GetWindowPlacement(POINT* position, SIZE* size, int* mode) const;
    // Decibels, -40..0; other values are ignored.
    virtual void SetVolume(int volume);
    virtual int GetVolume();
    virtual void SetMute(BOOL mute);
    virtual BOOL GetMute();
    virtual void SetZoomLevel(int level);
    virtual int GetZoomLevel() const { return m_zoomLevel; }
    virtual void SetLockWindowPos(BOOL lock);
    virtual BOOL IsLockWindowPos();
    virtual BOOL IsFullView();
    virtual void SetStartFullView(BOOL start) { m_startFullView = start; }
    virtual BOOL GetStartFullView() const { return m_startFullView; }
    // The folder of the narration and merge files; the toolkit's refusal of either path throws
    // CVxInvalidArgumentException.
    virtual void SetTempFolder(const CString& folder);
    virtual CString GetTempFolder() const { return m_tempFolder; }
    virtual void SetShowUnstableCodecWarning(BOOL show) { m_showUnstableCodecWarning = show; }
    virtual BOOL GetShowUnstableCodecWarning() const { return m_showUnstableCodecWarning; }

    // Status bar panes, duration and caption.
    virtual void UpdatePositionText();
    virtual void UpdateDuration();
    virtual void UpdateStateText();
    virtual void UpdateTitle();
    virtual CString GetPositionText();
    virtual CString GetVolumeText();
    virtual void ApplyZoom(int level);
    virtual void UpdateLayoutIfVideo();
    virtual void ApplyFitWindowToVideo();
    virtual void ApplyFitVideoToWindow();
    virtual void ApplyVideoLayout();
    HACCEL GetAccelerators() const { return m_accelerators; }

    // Playback and narration; a failing toolkit call throws CVxHRFailedException.
    virtual void Play();
    virtual void Stop();
    virtual void Pause();
    virtual void Record();
    virtual void GoToStart();
    virtual void GoToEnd();
    virtual void Rewind();
    virtual void Forward();
    virtual void ToggleRepeat();
    // Closes the video, stops a narration without merging it and frees the merge file.
    virtual void CloseAll();
    virtual void ReleasePlayback();

    // The state the replacer is in and its controls, for those who drive it.
    CAudioReplacerState* GetState() const { return m_state; }
    IVexoraPlayControl* GetPlayControl() const { return m_control.Get(); }
    IVexoraCapture* GetCaptureControl() const { return m_capture.Get(); }
    BOOL IsSaved() const override { return m_saved; }
    const CString& GetAudioTempPath() const { return m_audioTempPath; }

    // The registered messages of the play and the capture control's notifications.
    static const UINT s_notificationMessage;
    static const UINT s_captureNotificationMessage;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter never ends the replacer; Escape and the close box are Exit.
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    LRESULT OnPlayNotification(WPARAM code, LPARAM value);
    LRESULT OnCaptureNotification(WPARAM code, LPARAM value);
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
    void OnHScroll(UINT code, UINT position, HWND scrollBar);
    void OnTransport(UINT id);
    void OnUpdateTransport(CCmdUI* pCmdUI);
    void OnMute();
    void OnZoomChange();
    void OnDestroy();
    // File commands.
    void OnOpen();
    void OnUpdateOpen(CCmdUI* pCmdUI);
    void OnSave();
    void OnUpdateSave(CCmdUI* pCmdUI);
    void OnSaveAs();
    void OnClose();
    void OnUpdateClose(CCmdUI* pCmdUI);
    void OnSettings();
    void OnExit();
    void OnUpdateAlwaysEnabled(CCmdUI* pCmdUI);
    // View and control commands.
    void OnFullScreen();
    void OnUpdateFullScreen(CCmdUI* pCmdUI);
    void OnFitWindowToVideo();
    void OnUpdateFitWindowToVideo(CCmdUI* pCmdUI);
    void OnMaintainAspect();
    void OnUpdateMaintainAspect(CCmdUI* pCmdUI);
    void OnStretch();
    void OnUpdateStretch(CCmdUI* pCmdUI);
    void OnCaptions();
    void OnUpdateCaptions(CCmdUI* pCmdUI);
    void OnAudioDecompressor();
    void OnUpdateAudioDecompressor(CCmdUI* pCmdUI);
    void OnVideoDecompressor();
    void OnUpdateVideoDecompressor(CCmdUI* pCmdUI);
    // Window handling.
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    LRESULT OnMove(WPARAM, LPARAM);
    LRESULT OnGetMinMaxInfo(WPARAM, LPARAM info);
    LRESULT OnWindowPosChanging(WPARAM, LPARAM windowPos);
    LRESULT OnShowWindow(WPARAM show, LPARAM);
    LRESULT OnKeyDown(WPARAM key, LPARAM flags);
    LRESULT OnSysKeyDown(WPARAM key, LPARAM flags);
    LRESULT OnContextMenu(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    long GetCaptureState() override;
    void CreateControls();
    void CreateStatusBar();
    void CreateToolBar();
    void SetUpResizeRules();
    // The open procedure for the open file name; see SetFileName.
    void Open(BOOL play);
    BOOL SetSource();
    void RefreshControls();
    void UpdateSeekSlider();
    // A disabled position slider is enabled once the state lets it seek: a video without sound is
    // busy while it starts, as the open reads the slider's state, and would keep it disabled.
    void ReviewSeekSlider();
    void UpdateVolumeSlider();
    void UpdateZoomCombo();
    void UpdateMuteButton();
    void UpdateToolBar();
    void RunTransport(UINT id);
    // The narration's merge with its progress prompt; TRUE when it succeeded.
    BOOL RunMerge();
    // The save question: TRUE when the caller may go on.
    BOOL AskToSave();
    // Save; TRUE when the merge file now is the video.
    BOOL SaveToVideo();
    // Reopens a file after a failed or done save without playing it; an open that fails is told.
    void Reopen(const CString& name);
    void TrackPlacement();
    PlayerVideoWindows VideoWindows();
    PlayerLayoutInput LayoutInput();
    void CarryOut(const PlayerLayoutDecision& decision, const PlayerLayoutInput& input);
    // Runs a step that may fail; the failure's text goes to the replacer's box.
    void ShowingFailures(void (CMMAudioReplacerDlg::*step)());
    BOOL OnToolTipText(NMHDR* header);
    // A box with the replacer's caption.
    int ReplacerBox(const char* text, UINT type = MB_OK);
    void EnterState(CAudioReplacerState* state);

    CVxButton m_muteButton;
    CVxToolBarCtrl m_toolBar;
    CVxVolumeSlider m_volumeSlider;
    CSliderCtrl m_seekSlider;
    CVxStatic m_videoWindow;
    CVxStatic m_videoArea;
    CVxStatusBar m_statusBar;
    CComboBox m_zoomCombo;
    RefPtr<IVexoraPlayControl> m_control;
    RefPtr<IVexoraCapture> m_capture;
    // FALSE on a machine without any sound capture device: nothing can be narrated.
    BOOL m_hasSoundDevice = FALSE;
    CMMTimeParts m_duration;
    int m_zoomLevel = 3;
    CAudioReplacerState* m_state = nullptr;
    std::unique_ptr<CAudioRepNoFileAvailableState> m_noFileState;
    std::unique_ptr<CAudioRepFileAvailableState> m_fileState;
    std::unique_ptr<CAudioRepRecordingState> m_recordingState;
    CAnchorLayout m_layout;
    // The picture delivered again once the window is back from minimised.
    PlayerRestoredPicture m_restoredPicture;
    CString m_fileName;
    PlayerWindowPlacement m_placement;
    RECT m_minimumWindowRect = {0, 0, 0, 0};
    BOOL m_fitWindowToVideo = TRUE;
    BOOL m_fitVideoToWindow = FALSE;
    BOOL m_maintainAspect = TRUE;
    HICON m_icon;
    BOOL m_trackPlacement = FALSE;
    HACCEL m_accelerators = nullptr;
    BOOL m_startFullView = FALSE;
    CString m_tempFolder;
    CString m_audioTempPath;
    BOOL m_saved = TRUE;
    BOOL m_showUnstableCodecWarning = TRUE;
};
