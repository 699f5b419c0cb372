// Symbols of the zerotree passes as coded by the arithmetic coder.
#pragma once

#include <cstdint>

constexpr uint32_t kEzwPositive = 2;     // became significant, positive
constexpr uint32_t kEzwNegative = 3;     // became significant, negative
constexpr uint32_t kEzwZerotreeRoot = 4; // insignificant with all descendants; refinement bit 1
constexpr uint32_t kEzwIsolatedZero = 5; // insignificant with a significant descendant; bit 0
constexpr uint32_t kEzwRefineOne = kEzwZerotreeRoot;
constexpr uint32_t kEzwRefineZero = kEzwIsolatedZero;

// The largest coefficient magnitude a frame carries: T0 must fit its 16-bit field.
constexpr int32_t kEzwMaxMagnitude = 65535;
