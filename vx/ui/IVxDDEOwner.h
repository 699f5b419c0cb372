// What the DDE window needs of its owner, the application object: the two atoms it answers to
// (application name and "system" topic) and the handler of each execute string.
#pragma once

#include <windows.h>

class IVxDDEOwner
{
public:
    virtual ATOM GetDDEApplicationAtom() const = 0;
    virtual ATOM GetDDETopicAtom() const = 0;
    // The result is ignored by the DDE window.
    virtual BOOL OnDDECommand(LPCSTR command) = 0;

protected:
    ~IVxDDEOwner() = default;
};
