// Resource ids of what the toolkit's objects share. Kept apart from every object's own ids (the
// capture pages use 100 to 299) so that the string blocks never collide in the module.
#pragma once

#define IDS_PROPERTY_FRAME_CAPTION 300
#define IDS_AUDIO_EFFECTS_CAPTION 301
#define IDS_VIDEO_EFFECTS_CAPTION 302

// The play control's effects dialog.
#define IDD_EFFECTS 310
#define IDC_EFFECTS_REGISTERED 311
#define IDC_EFFECTS_SELECTED 312
#define IDC_EFFECTS_ADD 313
#define IDC_EFFECTS_REMOVE 314
#define IDC_EFFECTS_PROPERTIES 315
