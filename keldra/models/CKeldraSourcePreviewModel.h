// The capture control's live preview: on and off in the window the shell registered with the
// source model, how it is sized there, which streams it shows, where the sound preview listens
// and which renderer plays it, and the views' zoom choice. The streams choice and the zoom are
// process-wide.
#pragma once

#include "CKeldraRefCounted.h"
#include "CString.h"
#include "IVxEnumeration.h"
#include "IVxSerializable.h"
#include "RefPtr.h"

class CKeldraSourceModel;
class CKeldraHoldPreview;

class CKeldraSourcePreviewModel : public CKeldraRefCounted, public IVxSerializable
{
public:
    explicit CKeldraSourcePreviewModel(CKeldraSourceModel* pOwner);

    BOOL IsPreviewOn() const;
    BOOL IsPreviewRunning() const;
    void StartPreview();
    void StopPreview();
    // Off and on again, without a broadcast.
    void RestartPreview();
    int GetPreviewSizeMode() const;
    void SetPreviewSizeMode(int mode);
    int GetPreviewTap() const;
    void SetPreviewTap(int tap);
    CString GetAudioRenderer() const;
    void SetAudioRenderer(const CString& name);
    void SetPreviewStreamsMask(int mask);
    static int GetPreviewStreams();
    // 0 both streams, 1 without video, 2 without sound; any other value throws CVxException.
    void SetPreviewStreams(int streams);
    static int GetPreviewZoom();
    void SetPreviewZoom(int zoom);
    void FillPreviewZoomChoices(IVxEnumeration<int>& choices);
    // Switches a running preview off until the hold is released.
    void HoldPreview(RefPtr<CKeldraHoldPreview>& hold);

    void Serialize(CArchive& ar) override;

private:
    ~CKeldraSourcePreviewModel() override;

    CKeldraSourceModel* m_pOwner;
    int m_previewStreamsMask;
};
