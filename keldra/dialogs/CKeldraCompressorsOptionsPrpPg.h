// The "Output Format" page of the capture options: the video and audio compressors of a recording
// with their properties dialogs, and three flags: show the format's properties when capturing
// starts, round the video size to a multiple of 4, warn about compressors known to misbehave.
// A compressor on the model's unreliable list is asked about before it is taken, and a video
// compressor that stops the preview afterwards (it cannot take the source's size).
#pragma once

#include <windows.h>

#include "CKeldraDlg.h"
#include "CKeldraSourceModel.h"
#include "CPropertyPage.h"

class CKeldraCompressorsOptionsProxy;
class CKeldraSourceStreamModel;
class CVxException;

class CKeldraCompressorsOptionsPrpPg : public CPropertyPage, public CKeldraDlg<CKeldraSourceModel>
{
public:
    CKeldraCompressorsOptionsPrpPg();

    BOOL OnInitDialog() override;
    const VXOBSERVERMAPENTRY* GetObserverMap() const override;

protected:
    void OnVideoChanged();
    void OnAudioChanged();
    void OnVideoProperties();
    void OnAudioProperties();
    void OnWarn();
    void OnFormatProperties();
    void OnRound();
    DECLARE_MESSAGE_MAP()

private:
    void OnSourceChanged(stingray::foundation::ISubject* subject, stingray::foundation::IMessage* message);
    void FillCombos();
    void UpdateControls();
    // FALSE when the combo's new choice is on the unreliable list; TRUE for the current choice.
    BOOL IsChoiceAllowed(int comboId, CKeldraCompressorsOptionsProxy& proxy);
    // With the warning flag set, asks about an unreliable choice; FALSE when the user said No.
    BOOL ConfirmChoice(int comboId, CKeldraCompressorsOptionsProxy& proxy);
    BOOL WarnFlag() const;
    // Shows a failure of the page: the text's prefix, then the exception's text or the page's own.
    void ShowFailure(int prefixText, const CVxException& error);
    void ShowProperties(void (CKeldraSourceStreamModel::*show)(HWND parent));
};
