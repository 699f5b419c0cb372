// A model that writes itself to, or reads itself from, the framework's
// archive, as the archive's direction says.
#pragma once

class CArchive;

class IVxSerializable
{
public:
    virtual void Serialize(CArchive& ar) = 0;

protected:
    ~IVxSerializable() = default;
};
