// Values the play control hands its caller: the kinds of its notifications (wParam) and its
// BOOL answers (VARIANT_BOOL, true -1).
#pragma once

#include <windows.h>
#include <oleauto.h>

const WPARAM kNotifyState = 0;
const WPARAM kNotifyError = 1;
const WPARAM kNotifyPosition = 2;
const WPARAM kNotifySelection = 3;

inline VARIANT_BOOL AsVariantBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}
