// The template and options by which a new target name is made when an existing target must
// not be written over. Template, options and the naming processor are process-wide: successive
// names count on for the program's whole life, and only construction and loading reset the
// counters. The model is the handle through which the source model sets them up and stores them.
#pragma once

#include "CKeldraRefCounted.h"
#include "CString.h"
#include "IVxSerializable.h"

class CKeldraRenamingTemplateModel : public CKeldraRefCounted, public IVxSerializable
{
public:
    // Installs the default template "<SRC><NUM>" and options, and resets the counters.
    CKeldraRenamingTemplateModel();

    // The template expanded with the source name; every call advances the counters.
    CString ApplyTemplate(const CString& sourceName);
    // The template, two stored values and the 26 option fields; loading resets the counters.
    void Serialize(CArchive& ar) override;

private:
    ~CKeldraRenamingTemplateModel() override;
};
