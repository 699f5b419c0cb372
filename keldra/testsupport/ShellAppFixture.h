// An application object as start-up leaves it for the commands: registry key set, recent-file
// list read, models made, the project state current. The program's registry key is cleared
// around each case, and the worklist files it makes live in a folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "AttendedBoxes.h"
#include "CKeldraApp.h"
#include "ShellTestSupport.h"
#include "TempFolder.h"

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

    ProgramRegistryKey m_registry;
    // Made before the application and removed, with what the case left in it, after it.
    TempFolder m_folder{"KeldraShellTest"};
    CKeldraApp m_app;
    RefPtr<CKeldraProjectModel> m_worklist;
    RefPtr<CKeldraAppState> m_state;
};

// The text of a message box, as the dialog driver sees it.
const int kMessageBoxTextId = 0xFFFF;
