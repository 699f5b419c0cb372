// What a recording writes and how it is paced: target format, compressors, master stream,
// interleaving, capture mode and frame delay, and two options of its own. Most values live in
// the capture control; the model keeps the capture mode, the delay and the options. StartCapture
// is the one road by which a recording begins.
#pragma once

#include "CKeldraRefCounted.h"
#include "CString.h"
#include "IVxEnumeration.h"
#include "IVxSerializable.h"
#include "KfwTypes.h"

class CKeldraSourceModel;
class IKeldraOverwriteOptionsCoordinator;
class IKeldraInterleaveOptionsCoordinator;
class IKeldraRoundSourceBoundsOptionsCoordinator;

class CKeldraSourceStreamModel : public CKeldraRefCounted, public IVxSerializable
{
public:
    static const char DefaultVideoCompressor[];
    static const char DefaultAudioCompressor[];

    explicit CKeldraSourceStreamModel(CKeldraSourceModel* pOwner);

    void ResetToDefaults();

    // 0 whenever no video device is selected.
    int GetCaptureMode() const;
    void SetCaptureMode(int mode);
    int GetStartMode(int captureMode) const;
    double GetFrameDelay() const { return m_frameDelay; }
    void SetFrameDelay(double seconds);
    BOOL GetShowFormatProperties() const { return m_showFormatProperties; }
    // Stored without a broadcast: the output format page keeps it with its own settings.
    void SetShowFormatProperties(BOOL show) { m_showFormatProperties = show; }
    BOOL GetRoundVideoSize() const { return m_roundVideoSize; }
    void SetRoundVideoSize(BOOL round);
    int GetTargetFormat() const;
    void SetTargetFormat(int number);
    int GetDefaultTargetFormat() const;
    BOOL IsTargetFormatUsable(int number) const;
    void EnsureUsableTargetFormat();
    int GetMasterStream() const;
    void SetMasterStream(int stream);
    int GetInterleave() const;
    void SetInterleave(int mode);
    CString GetAudioCompressor() const;
    CString GetVideoCompressor() const;
    CString GetVideoCompressorName() const;
    void SetAudioCompressor(const CString& name);
    void SetVideoCompressor(const CString& name);
    BOOL IsAudioCompressorSelectable() const;
    BOOL IsVideoCompressorSelectable() const;
    BOOL HasAudioCompressorProperties() const;
    BOOL HasVideoCompressorProperties() const;
    void ShowAudioCompressorProperties(HWND parent);
    void ShowVideoCompressorProperties(HWND parent);
    BOOL HasFormatProperties() const;
    void ShowFormatProperties(HWND parent);
    void EnsureDefaultVideoCompressor();
    void EnsureDefaultAudioCompressor();
    void FillCaptureModeChoices(IVxEnumeration<long>& choices);
    void FillMasterStreamChoices(IVxEnumeration<long>& choices);
    void FillAudioCompressorChoices(IVxEnumeration<CString>& choices);
    void FillVideoCompressorChoices(IVxEnumeration<CString>& choices);
    // The codec advice added to a refused start; "" for our own encoder or no compressor.
    CString GetCaptureFailureHint() const;

    // Prepares the target and starts the capture control. When the overwrite answer is a new
    // numbered name, targetPath becomes that name. Returns without starting when a coordinator
    // declines; any failure stops the control, cleans up and goes on to the caller.
    void StartCapture(IKeldraOverwriteOptionsCoordinator& overwrite, IKeldraInterleaveOptionsCoordinator& interleave,
                      IKeldraRoundSourceBoundsOptionsCoordinator& round, HWND parent, CString& targetPath);

    void Serialize(CArchive& ar) override;

private:
    ~CKeldraSourceStreamModel() override;

    void PrepareTargetFolder(const CString& targetPath);
    BOOL CheckExistingTarget(CString& targetPath, IKeldraOverwriteOptionsCoordinator& overwrite);
    void MakeNumberedTargetName(CString& targetPath, int attempts);
    BOOL CheckSourceBounds(IKeldraRoundSourceBoundsOptionsCoordinator& round);
    void FillCompressorChoices(IVxEnumeration<CString>& choices, BOOL video);

    CKeldraSourceModel* m_pOwner;
    int m_captureMode;
    double m_frameDelay;
    BOOL m_showFormatProperties;
    BOOL m_roundVideoSize;
};
