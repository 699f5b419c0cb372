// The application's texts, by id; the message box with a check box has its own button texts.
#pragma once

#include "CVxStringDepository.h"

enum KeldraAppTextId
{
    UnknownErrorTextId = 0,
    CantInstantiateTextId = 1,
    SaveWorklistAsTitleId = 2,
    CreateWorklistTitleId = 3,
    OpenWorklistTitleId = 4,
    ImportWorklistTitleId = 5,
    SelectMediaFileTitleId = 6,
    AddFilesTitleId = 7,
    CreateMediaFileTitleId = 8,
    OkButtonTextId = 9,
    AssociatePromptTextId = 10,
    AssociateNoRightsTextId = 11,
    AssociateFailedTextId = 12,
    SetHotkeysFailedTextId = 13,
    RemoveHotkeysFailedTextId = 14,
    WorklistLoadFailedTextId = 15,
    HelpFolderTextId = 16,
    HelpFileTextId = 17,
    TipsFileTextId = 18,
    LastWorklistFailedTextId = 19,
    RecentWorklistFailedTextId = 20,
    DefaultWorklistTitleId = 21
};

extern const CVxStringDepository KeldraAppTexts;

// The buttons of the message box with a check box; each id is also the answer of its button.
enum KeldraCheckBoxButtonId
{
    CheckBoxYesButtonId = 100,
    CheckBoxNoButtonId = 101,
    CheckBoxOkButtonId = 102
};

extern const CVxStringDepository KeldraCheckBoxButtonTexts;
