// The replacer's Settings dialog: the sound device and compressor that record the narration
// (the capture control's lists) and the video and audio compressors of the merged file (the
// convert control's lists), each with its property page, and the flag for warnings on unstable
// codecs. A choice acts on its control at once; choosing a codec known to be unstable asks first
// while the flag is set. Each combo box entry carries its index in the toolkit's list ("<None>"
// carries -1), so entries the dialog leaves out never shift a choice.
#pragma once

#include "AudioReplacerSettings.h"
#include "CComboBox.h"
#include "CDialog.h"
#include "CString.h"

class CMMAudioReplacerSettingsDlg : public CDialog
{
public:
    explicit CMMAudioReplacerSettingsDlg(CWnd* parent);

    // The settings the dialog works on; not owned, it must outlive DoModal.
    void SetSettings(AudioReplacerSettings* settings);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    // The four lists, in the dialog's order.
    enum Choice
    {
        DeviceChoice,
        RecordingCompressorChoice,
        VideoCompressorChoice,
        AudioCompressorChoice,
        ChoiceCount
    };

    void FillChoice(Choice choice);
    void ChoiceChanged(Choice choice);
    void UpdatePropertiesButton(Choice choice);
    void ShowProperties(Choice choice);
    // The position of the combo box entry carrying the toolkit index (0, "<None>", for none).
    int PositionOf(Choice choice, long index) const;

    void OnDeviceChanged() { ChoiceChanged(DeviceChoice); }
    void OnRecordingCompressorChanged() { ChoiceChanged(RecordingCompressorChoice); }
    void OnVideoCompressorChanged() { ChoiceChanged(VideoCompressorChoice); }
    void OnAudioCompressorChanged() { ChoiceChanged(AudioCompressorChoice); }
    void OnDeviceProperties() { ShowProperties(DeviceChoice); }
    void OnRecordingCompressorProperties() { ShowProperties(RecordingCompressorChoice); }
    void OnVideoCompressorProperties() { ShowProperties(VideoCompressorChoice); }
    void OnAudioCompressorProperties() { ShowProperties(AudioCompressorChoice); }
    void OnWarningClicked();

    CComboBox m_combos[ChoiceCount];
    AudioReplacerSettings* m_settings = nullptr;

    DECLARE_MESSAGE_MAP()
};
