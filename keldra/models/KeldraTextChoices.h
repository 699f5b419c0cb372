// The choices of a fixed text table: every id of the table with its text, in the table's order,
// replacing what the list held.
#pragma once

#include "CVxStringDepository.h"
#include "IVxEnumeration.h"

template <class T>
void FillChoicesFromTexts(IVxEnumeration<T>& choices, const CVxStringDepository& texts)
{
    choices.RemoveAll();
    POSITION pos = texts.GetStartPosition();
    while (pos != nullptr)
    {
        CString text;
        int id = 0;
        texts.GetNextEntry(pos, text, id);
        choices.Add(static_cast<T>(id), text);
    }
}
