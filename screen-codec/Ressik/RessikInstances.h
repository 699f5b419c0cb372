// Process detach destroys the instances no host closed, without storing
// their settings.
#pragma once

void RessikDestroyInstances();
