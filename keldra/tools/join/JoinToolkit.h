// The toolkit's names and values the join's objects share, and their creation of a toolkit
// object by class id.
#pragma once

#include <windows.h>

#include "CVxExceptionKinds.h"
#include "RefPtr.h"

// Media types as the toolkit writes them: major types and the subtypes the join asks for.
extern const char kJoinVideoMajorType[];
extern const char kJoinAudioMajorType[];
extern const char kJoinRgb24Subtype[];
extern const char kJoinPcmSubtype[];
// Asks the toolkit for a stream as it is.
extern const char kJoinNullSubtype[];
// The text of the failure to create a toolkit object, kept as the program has always shown it.
extern const char kJoinLibraryText[];

// A toolkit object of the class; CVxNoInterfaceException with the library text when it cannot be
// created.
template <class T>
RefPtr<T> CreateJoinToolkitObject(REFCLSID clsid, REFIID iid)
{
    RefPtr<T> object;
    if (FAILED(CoCreateInstance(clsid, NULL, CLSCTX_INPROC_SERVER, iid, reinterpret_cast<void**>(object.Receive()))))
    {
        throw CVxNoInterfaceException(kJoinLibraryText);
    }
    return object;
}
