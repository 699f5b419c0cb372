// Resource ids of the program's recorder dialogs.
#pragma once

#define IDD_KELDRA_COUNTDOWN 9600
#define IDC_KELDRA_COUNTDOWN_REMAINING 9601
