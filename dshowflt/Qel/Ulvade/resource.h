// Resource identifiers of the encoder module (the About page's come from AboutResource.h).
#pragma once

#define IDD_ENCODER_PAGE 101
#define IDS_ENCODER_TITLE 10

#define IDC_BLOCK_SLIDER 1003
#define IDC_BLOCK_TEXT 1004
#define IDC_QUALITY_COMBO 1007
#define IDC_BITRATE_SLIDER 1010
#define IDC_BITRATE_TEXT 1011
#define IDC_RATIO_TEXT 1013
#define IDC_FREQ_8K 1014
#define IDC_FREQ_11K 1015
#define IDC_FREQ_44K 1016
#define IDC_FREQ_22K 1017
#define IDC_QUALITY_GROUP 1018
