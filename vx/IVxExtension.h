// A marker base of the program's top-level objects: it carries no operation, so that a pointer to
// one can be told apart from the framework's own objects.
#pragma once

class IVxExtension
{
protected:
    ~IVxExtension() = default;
};
