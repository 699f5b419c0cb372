// Class ids of the decoder module.
#pragma once

#include <streams.h>

// {E2B7DB79-38C5-11D5-91F6-00104BDB8FF9}
extern const CLSID CLSID_QelDecoder;
// {E2B7DB7A-38C5-11D5-91F6-00104BDB8FF9}
extern const CLSID CLSID_QelDecoderPropertyPage;
// {E2B7DB7B-38C5-11D5-91F6-00104BDB8FF9}
extern const CLSID CLSID_QelDecoderAboutPage;
