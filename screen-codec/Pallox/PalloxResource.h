// Resource and control ids of the encoder's settings page.
#pragma once

#define IDD_ENCODER_SETTINGS 3
#define IDS_ENCODER_TITLE 1010

#define IDC_ENCODER_HELP 1045
#define IDC_ENCODER_SPIN 1049
#define IDC_ENCODER_QFACTOR 1050
#define IDC_ENCODER_QFACTOR_VALUE 1051
#define IDC_ENCODER_SPACING 1127
