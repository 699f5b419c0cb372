// What the recording models ask of the application object. The application implements it
// when it creates its models; a test hands in its own.
#pragma once

#include "CKeldraAppSettingsModel.h"
#include "CKeldraSpare.h"
#include "KeldraPlayerSettings.h"
#include "RefPtr.h"

class CWnd;

class IKeldraAppServices
{
public:
    // The spare capture control with a reference added; the first call creates it, and a
    // failed creation (CVxNoInterfaceException) is tried again on the next call.
    virtual void GetSpare(RefPtr<CKeldraSpare>& spare) = 0;
    // The application's one settings model with a reference added; it does not fail once the
    // application has created its models.
    virtual void GetSettingsModel(RefPtr<CKeldraAppSettingsModel>& settings) = 0;
    // Before a player is shown: the player values the settings remember, over the player's own
    // starting values.
    virtual void RestorePlayerSettings(KeldraPlayerSettings& player) = 0;
    // After a player has closed: its values go back into the settings for the next.
    virtual void SavePlayerSettings(const KeldraPlayerSettings& player) = 0;
    // Plays an existing file in the player dialog (parent null: the thread's main window), in full
    // screen or not, between RestorePlayerSettings and SavePlayerSettings; FALSE when the player
    // could not open or start the file. The models run no dialog of their own.
    virtual BOOL PlayFile(CWnd* parent, const CString& path, BOOL fullScreen) = 0;
    // Runs the File Information sheet on an existing file; a file the sheet cannot read throws
    // its CVxHRFailedException.
    virtual void ShowFileInformation(CWnd* parent, const CString& path) = 0;

protected:
    ~IKeldraAppServices() = default;
};
