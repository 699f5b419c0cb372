// The encoder's settings record in the registry: value "Options" (REG_BINARY, 32 bytes) under
// HKEY_LOCAL_MACHINE "SOFTWARE\Kova Technologies, Inc.\DShow\Codecs\ULVADEX".
#pragma once

#include <streams.h>

#include "QelFormats.h"

extern const WCHAR kEncoderOptionsKey[];

// The stored record, or the defaults when the value is missing, unreadable, not 32 bytes or
// holds a block size the codec does not support.
QEL_ENCODER_OPTIONS ReadEncoderOptions();
// Writes the record with its reserved fields 0; failures are ignored.
void WriteEncoderOptions(const QEL_ENCODER_OPTIONS& options);
// Deletes the key with everything below it; S_OK when it was not there.
HRESULT DeleteEncoderOptionsKey();
