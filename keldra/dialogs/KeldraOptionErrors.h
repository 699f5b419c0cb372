// How an option dialog reports a change the model refused: the exception's text, or the option
// dialogs' own text when it has none, in an error box; list, edit and spin changes of the source
// options put "Can't set option.\n" in front. The dialog then shows the model's values again.
#pragma once

#include "CString.h"

class CVxException;

// The text the box shows.
CString OptionErrorText(const CVxException& error, bool withPrefix);
void ShowOptionError(const CVxException& error, bool withPrefix);
