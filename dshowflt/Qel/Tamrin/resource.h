// Resource identifiers of the decoder module (the About page's come from AboutResource.h).
#pragma once

#define IDD_DECODER_PAGE 102
#define IDB_DECODER 107
#define IDS_DECODER_TITLE 11
#define IDC_DECODER_PICTURE 1020
