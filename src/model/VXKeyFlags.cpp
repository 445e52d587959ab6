/*
 * Sorts a key code into one of four groups by a fixed list and returns the flag bits that go with
 * the group, 0 for ordinary keys.
 */
#include "model/VXKeyFlags.h"

quint64 VXImplicitFlagsForVirtualKey(quint16 virtualKey)
{
    switch (virtualKey) {
    case 123: case 124: case 125: case 126:
        // Arrows carry both bits: code 123 gives 0x200000 | 0x800000 = 0xA00000.
        return VXFlagNumericPad | VXFlagSecondaryFn;
    case 114: case 115: case 116: case 117: case 119: case 121:
    case 122: case 120: case 99: case 118: case 96: case 97: case 98: case 100:
    case 101: case 109: case 103: case 111: case 105: case 107: case 113: case 106:
    case 64: case 79: case 80: case 90:
        return VXFlagSecondaryFn;
    case 65: case 67: case 69: case 71: case 75: case 76: case 78: case 81:
    case 82: case 83: case 84: case 85: case 86: case 87: case 88: case 89: case 91: case 92:
        return VXFlagNumericPad;
    default:
        return 0;
    }
}
