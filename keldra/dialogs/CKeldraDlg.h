// The view part that every option dialog and option page carries beside its dialog class: it
// binds the dialog to one model, which the dialog edits live and re-reads on the model's
// broadcasts. The opener holds the model for the dialog's modal life; the view detaches itself
// when it goes, so a destroyed dialog is never notified.
#pragma once

#include "CVxView.h"

template <class Model>
class CKeldraDlg : public CVxView<Model>
{
public:
    ~CKeldraDlg() override = default;
};
