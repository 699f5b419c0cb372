#include "JoinToolkit.h"

const char kJoinVideoMajorType[] = "{73646976-0000-0010-8000-00AA00389B71}";
const char kJoinAudioMajorType[] = "{73647561-0000-0010-8000-00AA00389B71}";
const char kJoinRgb24Subtype[] = "{E436EB7D-524F-11CE-9F53-0020AF0BA770}";
const char kJoinPcmSubtype[] = "{00000001-0000-0010-8000-00AA00389B71}";
const char kJoinNullSubtype[] = "{00000000-0000-0000-0000-000000000000}";
const char kJoinLibraryText[] = "Can't instanitate multimedia library";
