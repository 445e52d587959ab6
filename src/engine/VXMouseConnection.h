#pragma once
// How the mouse is connected now: through the receiver when one is there (it is what pairing
// and the matching use first), else over Bluetooth, else not at all. A plain value that the
// screens show.
enum class VXMouseConnection { None, Receiver, Bluetooth };
