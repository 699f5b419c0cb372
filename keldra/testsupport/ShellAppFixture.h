// An application object as start-up leaves it for the commands: registry key set, recent-file
// list read, models made, the project state current. The program's registry key is cleared
// around each case, and the worklist files it makes live in a folder of the test's own. A case
// whose models record through a double of the toolkit's capture control makes it with
// UseCaptureControl before the fixture's SetUp.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AttendedBoxes.h"
#include "CForwardingCapture.h"
#include "CKeldraApp.h"
#include "CVxCoInitializer.h"
#include "DialogDriver.h"
#include "Registration.h"
#include "ShellTestSupport.h"
#include "TempFolder.h"

// The worklist's selection as the list sets it: a flag per item, 1 for a selected one.
void SelectItems(CKeldraProjectModel& worklist, const std::vector<int>& flags);

class ShellAppFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { RegisterShellModules(); }
    void SetUp() override;
    void TearDown() override;

    CKeldraProjectModel& Worklist() const { return *m_worklist.Get(); }
    CKeldraAppState& State() const { return *m_state.Get(); }
    // A path in the test's folder.
    CString PathOf(const char* name) const;
    // Writes a worklist file listing the names (files that need not exist) in the test's folder.
    CString MakeWorklistFile(const char* fileName, std::initializer_list<const char*> items);
    // The names of the live worklist's items, joined with commas.
    std::string ItemNames() const;
    // A double (a CForwardingCapture) over a new toolkit capture control, for the models to record
    // through in place of the toolkit's own; null when the toolkit's control cannot be made.
    template <class Double>
    Double* UseCaptureControl()
    {
        RefPtr<IVexoraCapture> real;
        if (FAILED(CoCreateInstance(CLSID_VexoraCapture, nullptr, CLSCTX_INPROC_SERVER, IID_IVexoraCapture,
                                    reinterpret_cast<void**>(real.Receive()))))
            return nullptr;
        Double* made = new Double(real.Get());
        m_captureControl.reset(made);
        return made;
    }

    ProgramRegistryKey m_registry;
    // Made before the application and removed, with what the case left in it, after it.
    TempFolder m_folder{"KeldraShellTest"};
    // COM for the capture control's double, which outlives the application that holds it.
    CVxCoInitializer m_com;
    std::unique_ptr<CForwardingCapture> m_captureControl;
    CKeldraApp m_app;
    RefPtr<CKeldraProjectModel> m_worklist;
    RefPtr<CKeldraAppState> m_state;
};

// The application's global hot keys registered as start-up registers them, and given back when
// the holder goes.
Registration RegisterHotkeys(CKeldraApp& app);

// The text of a message box, as the dialog driver sees it.
const int kMessageBoxTextId = 0xFFFF;

// Adds to the driver's script a message box whose text it keeps in `text` and which it answers
// with the button given.
void ExpectMessageBox(DialogDriver& driver, std::string& text, int answer = IDOK);
