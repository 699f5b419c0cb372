// Resource ids of what the toolkit's objects share. Kept apart from every object's own ids (the
// capture pages use 100 to 299) so that the string blocks never collide in the module.
#pragma once

#define IDS_PROPERTY_FRAME_CAPTION 300
