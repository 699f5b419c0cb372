// Asked by StartCapture when the target file exists. Answers: 1 or 32 write over it, 4 take the
// next free numbered name, 8 give up, 16 delete it first; anything else is an error.
#pragma once

#include "CString.h"

class IKeldraOverwriteOptionsCoordinator
{
public:
    enum Answer
    {
        Overwrite = 1,
        Rename = 4,
        Cancel = 8,
        DeleteFirst = 16,
        OverwriteAll = 32
    };

    // aviFlag is TRUE when the target's extension names AVI or no known format.
    virtual int ConfirmOverwrite(const CString& targetPath, BOOL aviFlag) = 0;

protected:
    ~IKeldraOverwriteOptionsCoordinator() = default;
};
