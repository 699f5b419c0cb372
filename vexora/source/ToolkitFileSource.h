// The toolkit's own file sources, chosen by the file's first bytes: a file that begins with the
// ASF header object is read by the ASF source, any other by the AVI source (which also reads WAV
// files), whatever its name says; the audio replacer's merge of an ASF video keeps a ".avi" name
// until it is saved. Only a file too short to tell (or that cannot be opened) goes by its
// extension, ".asf" to the ASF source, so that its reader reports what is wrong with it. Every
// toolkit object reading a file takes its source from here, never from the platform's file-type
// lookup.
#pragma once

#include <streams.h>

#include <string>
#include <vector>

#include "AviStream.h"
#include "CAviByteSource.h"
#include "CAviReader.h"
#include "ComPtr.h"

bool IsAsfPath(const std::wstring& path);
// Whether the toolkit reads the file at `path` as ASF.
bool IsAsfFile(const std::wstring& path);

// Creates the source for `path` and loads the file into it.
HRESULT CreateToolkitFileSource(const std::wstring& path, ComPtr<IBaseFilter>& filter);

// The streams of a file the toolkit reads, described as the AVI layer describes them (ASF
// video with its mean frame interval as the time base, every object one chunk), for the
// objects that read only the figures. `asf` tells whether the file was read as ASF.
AviReadStatus ReadToolkitFileStreams(const std::wstring& path, CAviByteSource& file, std::vector<AviStream>& streams,
                                     bool& asf);
