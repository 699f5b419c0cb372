// One line of the registry store's map: an entry (value) id and the id of the section it lives in.
#pragma once

struct CKeldraEntrySectionPair
{
    int entryId;
    int sectionId;
};
