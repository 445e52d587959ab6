#pragma once
// The maker's USB vendor identifier: matched by the HID listener and opened by the pairing tool.
// Set at build time with the CMake option VX_VENDOR_ID.
#include <QtGlobal>

inline constexpr quint16 VXVendorID = VX_VENDOR_ID;
static_assert(VX_VENDOR_ID > 0 && VX_VENDOR_ID <= 0xFFFF, "VX_VENDOR_ID must be a 16-bit USB vendor identifier");
