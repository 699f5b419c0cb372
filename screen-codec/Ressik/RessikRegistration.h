// Registration of the driver as the compressor "vidc.KSCR": in "system.ini"
// and the media resources key on the Windows 9x family, in the "Drivers32"
// keys on the NT family.
#pragma once

void RegisterVfwDriver();
void UnregisterVfwDriver();
