/*
 * Holds two tables that map ids to texts, one for messages, titles and file names and one for
 * button captions. The numbers must match the enums in the header, which name them for the
 * callers.
 */
#include "KeldraAppTexts.h"

// Entries 1, 19 and 20 are format strings with one %s each, so a reworded text must keep exactly
// one string placeholder.
const CVxStringDepository KeldraAppTexts = {
    {0, "Unknown error occurred"},
    {1, "Can't instantiate %s."},
    {2, "Save Worklist As..."},
    {3, "Create Worklist"},
    {4, "Open Worklist"},
    {5, "Import Worklist"},
    {6, "Select Media File"},
    {7, "Add Files To Worklist"},
    {8, "Create Media File"},
    {9, "OK"},
    {10, "Kova Scenecraft worklist files currently are not associated with the application.\n\nDo you want to set "
         "the worklist files association now?"},
    {11, "You don't have enough privileges to make the worklist file format association."},
    {12, "Error occurred while trying to associate the worklist file format."},
    {13, "Error occurred while trying to set the hotkeys."},
    {14, "Error occurred while trying to remove the hotkeys."},
    {15, "Failed to load worklist file, file might be invalid or corrupted."},
    {16, "Help"},
    {17, "vxScrPre.chm"},
    {18, "Kova Scenecraft-Tip of the Day.txt"},
    {19, "The recently opened worklist \"%s\" couldn't be loaded.\n\nA new empty worklist was created."},
    {20, "The recently opened worklist \"%s\" couldn't be loaded."},
    {21, "Default"},
};

// The ampersand marks the letter that works as the button's access key.
const CVxStringDepository KeldraCheckBoxButtonTexts = {
    {100, "&Yes"},
    {101, "&No"},
    {102, "&OK"},
};
