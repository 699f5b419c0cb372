// Class ids of the encoder module besides the encoder itself (CLSID_QelEncoder, from the
// type library).
#pragma once

#include <streams.h>

// {E2B7DB75-38C5-11D5-91F6-00104BDB8FF9}
extern const CLSID CLSID_QelEncoderPropertyPage;
// {E2B7DB76-38C5-11D5-91F6-00104BDB8FF9}
extern const CLSID CLSID_QelEncoderAboutPage;
