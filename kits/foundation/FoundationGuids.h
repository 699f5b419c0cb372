// Interface identifiers of the foundation kit.
#pragma once

#include "KfwTypes.h"

namespace stingray {
namespace foundation {
// {92627E6B-AC36-42D7-9720-B79DC327041C}: a message.
extern const GUID IID_IMessage;
// {92FC248C-8324-4580-99F2-425959FB01E2}: an observer.
extern const GUID IID_IObserver;
} // namespace foundation
} // namespace stingray
