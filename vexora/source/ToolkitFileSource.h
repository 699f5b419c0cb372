// The toolkit's own file sources, chosen by the file's extension: ".asf" is read by the ASF
// source, anything else by the AVI source (which also reads WAV files). Every toolkit object
// reading a file takes its source from here, never from the platform's file-type lookup.
#pragma once

#include <streams.h>

#include <string>
#include <vector>

#include "AviStream.h"
#include "CAviByteSource.h"
#include "CAviReader.h"
#include "ComPtr.h"

bool IsAsfPath(const std::wstring& path);

// Creates the source for `path` and loads the file into it.
HRESULT CreateToolkitFileSource(const std::wstring& path, ComPtr<IBaseFilter>& filter);

// The streams of a file the toolkit reads, described as the AVI layer describes them (ASF
// video with its mean frame interval as the time base, every object one chunk), for the
// objects that read only the figures. `asf` tells whether the file was ASF.
AviReadStatus ReadToolkitFileStreams(const std::wstring& path, CAviByteSource& file, std::vector<AviStream>& streams,
                                     bool& asf);
