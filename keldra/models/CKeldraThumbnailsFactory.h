// Grabs one video frame of a media file through the toolkit: the convert control reads the file
// into a sample target that accepts 24-bit RGB, with the toolkit's resize processor first among
// its video processors scaling the frames to fit a box. One conversion run per picture; the
// caller's thread waits for the frame.
#pragma once

#include "CKeldraSafeArray.h"
#include "CSize.h"
#include "CString.h"
#include "RefPtr.h"
#include "VexoraCapture.h"

struct IVexoraConvert;

class CKeldraThumbnailsFactory
{
public:
    // Creates and sets up the toolkit's objects: CVxNoInterfaceException "multimedia library"
    // when an object cannot be created, with an empty text when the resize processor is not
    // installed; CVxHRFailedException for any other failed call.
    CKeldraThumbnailsFactory();
    CKeldraThumbnailsFactory(const CKeldraThumbnailsFactory&) = delete;
    CKeldraThumbnailsFactory& operator=(const CKeldraThumbnailsFactory&) = delete;
    virtual ~CKeldraThumbnailsFactory();

    // Grabs the file's first frame, scaled down (never up) to fit the box keeping its aspect:
    // format receives the connected media type's format block (a VIDEOINFOHEADER), bits the
    // frame's pixel bytes. A failed call throws CVxHRFailedException; the conversion is closed
    // before anything leaves.
    void Grab(const CString& path, const CSize& box, CKeldraSafeArray& format, CKeldraSafeArray& bits);

    // The convert control, with a reference added (for the tests that watch it).
    RefPtr<IVexoraConvert> GetConvertControl() const;

private:
    RefPtr<IVexoraConvert> m_convert;
    RefPtr<IVexoraSampleTarget> m_target;
    RefPtr<IVexoraResize> m_resize;
};
