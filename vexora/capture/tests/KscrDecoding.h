// Decodes the KSCR video stream of a recording through the registered screen decoder: a test
// source pushes the stream's chunks as read by the test's own RIFF parser (the platform's AVI
// splitter does not offer KSCR), and a recording sink keeps the decoded pictures.
#pragma once

#include <windows.h>

#include <vector>

#include "CTestRecordingSink.h"
#include "TestAviParser.h"

extern const CLSID kQuenbyClsid;

// The decoded 24-bit pictures of the first stream's chunks with data, in file order.
HRESULT DecodeKscrStream(const ParsedAvi &avi, std::vector<RecordedSample> &pictures);
