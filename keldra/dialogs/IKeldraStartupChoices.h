// The application-wide choices the preferences dialog changes outside the settings model: the
// start-in-wizard value (stored at once) and the worklist file association (made at once).
#pragma once

#include <windows.h>

class IKeldraStartupChoices
{
public:
    // The stored choice, whatever the command line of this run asked.
    virtual BOOL GetStoredStartInWizardMode() = 0;
    virtual void SetStartInWizardMode(BOOL wizardMode) = 0;
    // CVxException (CVxSecurityServicesException without the right to) when it cannot.
    virtual void AssociateWorklistFiles() = 0;

protected:
    ~IKeldraStartupChoices() = default;
};
