// What the convert control's compressor lists hold: the entries the capture control lists for
// its compressors of the same kind, read by the same code, so names and friendly names agree.
#pragma once

#include <vector>

#include "CProcessorList.h"

std::vector<ListedEntry> VideoCompressorEntries();
std::vector<ListedEntry> AudioCompressorEntries();
