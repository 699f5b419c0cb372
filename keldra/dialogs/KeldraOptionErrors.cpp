/*
 * Picks the message for a refused option change and shows it in a modal error box; both fixed
 * texts come from one table that is built on first use.
 */
#include "KeldraOptionErrors.h"

#include "CVxException.h"
#include "CVxStringDepository.h"
#include "CWinApp.h"

namespace {

enum OptionText
{
    UnknownErrorText = 0,
    CannotSetText = 1
};

const CVxStringDepository& OptionTexts()
{
    static const CVxStringDepository texts = {
        {UnknownErrorText, "Unknown error occured."},
        {CannotSetText, "Can't set option.\n"},
    };
    return texts;
}

} // namespace

CString OptionErrorText(const CVxException& error, bool withPrefix)
{
    const char* text = error.GetText();
    // A null text and an empty one both fall back to the table.
    const CString body = (text && *text) ? CString(text) : OptionTexts().GetString(UnknownErrorText);
    return withPrefix ? OptionTexts().GetString(CannotSetText) + body : body;
}

void ShowOptionError(const CVxException& error, bool withPrefix)
{
    AfxMessageBox(OptionErrorText(error, withPrefix), MB_OK | MB_ICONERROR);
}
