// A model in the application's per-user registry store: one binary value of a section below the
// application's key, holding the model's archive behind its CRC (CVxRegistryBlob).
#pragma once

class IVxSerializable;

// Reads the value and lets the model load itself from it. A value that is missing, cannot be
// read, is shorter than 4 bytes or fails its CRC throws CVxException with an empty text before
// the model is touched; see CVxRegistryBlob::Read for what may fail after.
void LoadFromRegistry(const char* section, const char* entry, IVxSerializable* model);

// Lets the model store itself and writes the value. A refused write keeps the old value (or
// none): the next start loads what was there.
void SaveToRegistry(const char* section, const char* entry, IVxSerializable* model);
