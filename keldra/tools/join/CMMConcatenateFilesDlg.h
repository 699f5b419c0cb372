// The modal Join Files window: the user lists the recordings to join, orders them, picks the
// destination and its compressors, plays any of them and starts the join. It works on the
// JoinFilesOptions its opener hands over (the initial list and the remembered texts) and writes
// the destination, the Add folder and the compressor names back on Close and on Esc alike. The
// dialog owns the join target, whose compressor lists fill the two combos.
#pragma once

#include "CDialog.h"
#include "CVxListCtrl.h"
#include "CString.h"
#include "CVxBrowseFileEdit.h"
#include "JoinFilesOptions.h"

class CMMMediaTarget;
class CMMCompressorsOptionsProxy;

class CMMConcatenateFilesDlg : public CDialog
{
public:
    explicit CMMConcatenateFilesDlg(CWnd* pParent = nullptr);
    ~CMMConcatenateFilesDlg() override;

    // Required before DoModal; not owned.
    void SetJoinFilesOptions(JoinFilesOptions* pOptions) { m_pOptions = pOptions; }

    // A destination whose extension is neither "avi" nor "asf" (case ignored) gets "avi".
    static CString NormalizeDestination(const CString& path);

    // The target's format from the destination's extension: ASF for "asf", else AVI.
    void ApplyTargetFormat();
    void UpdateButtons();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    void OnJoin();
    void OnPlayDestination();
    void OnPlaySource();
    void OnVideoCompressorChanged();
    void OnAudioCompressorChanged();
    void OnVideoProperties();
    void OnAudioProperties();
    void OnFormatProperties();
    void OnFilesItemChanged(NMHDR* pNotify, LRESULT* pResult);
    void OnFilesDoubleClick(NMHDR* pNotify, LRESULT* pResult);
    void OnAdd();
    void OnMoveUp();
    void OnMoveDown();
    void OnRemove();
    void OnRemoveAll();
    void OnWarningClicked();

    // The join target, once OnInitDialog has made it.
    CMMMediaTarget* GetTarget() const { return m_pTarget; }

    DECLARE_MESSAGE_MAP()

private:
    // The compressor combos, the video one or the audio one.
    struct CompressorControls
    {
        int combo;
        int properties;
        int failureText;
        CString JoinFilesOptions::*name;
        BOOL (CMMMediaTarget::*hasPage)();
    };

    void SetUp();
    void FillCompressorCombo(const CompressorControls& controls, CMMCompressorsOptionsProxy& proxy);
    void OnCompressorChanged(const CompressorControls& controls, CMMCompressorsOptionsProxy& proxy);
    void ChangeCompressor(const CompressorControls& controls, CMMCompressorsOptionsProxy& proxy);
    void AppendFile(const CString& path);
    void MoveSelected(int step);
    int SelectedIndex() const;
    int SelectedCount() const;
    void PlayFile(const CString& path);
    void WriteBack();
    void EnableItem(int id, bool enable);

    CMMMediaTarget* m_pTarget = nullptr;
    JoinFilesOptions* m_pOptions = nullptr;
    CVxBrowseFileEdit m_destination;
    CVxListCtrl m_files;
    CString m_lastFolder;
};
