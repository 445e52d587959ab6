/*
 * Walks a report descriptor once, item by item, and derives its application collections and
 * largest report sizes. Global items set values that last until replaced, local usages gather
 * until the next main item, and main items use both: data items add bits to their report,
 * collections take the first usage as their own. After the walk the bits of each report become
 * bytes.
 */
#include "platform/linux/VXHIDReportDescriptor.h"

#include <QHash>

namespace {
enum { kMain = 0, kGlobal = 1, kLocal = 2 };
}

VXHIDReportDescriptorInfo VXParseHIDReportDescriptor(const QByteArray &d)
{
    VXHIDReportDescriptorInfo info;
    quint32 usagePage = 0, reportSize = 0, reportCount = 0, reportId = 0;
    QList<quint32> usages; // local usages since the last main item
    int depth = 0;
    // Bits per (kind, report id); kind 0 input, 1 output, 2 feature.
    QHash<quint64, quint64> bits[3];
    bool usesIds = false;

    int i = 0;
    while (i < d.size()) {
        const quint8 prefix = static_cast<quint8>(d[i]);
        if (prefix == 0xFE) { // long item: skip it
            if (i + 1 >= d.size())
                break;
            // Prefix, size byte and tag byte make three, then the data: a size byte of 5 moves on
            // by 8.
            i += 3 + static_cast<quint8>(d[i + 1]);
            continue;
        }
        const int size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (i + 1 + size > d.size())
            break;
        quint32 value = 0;
        for (int k = 0; k < size; ++k)
            value |= static_cast<quint32>(static_cast<quint8>(d[i + 1 + k])) << (8 * k);
        // Example: prefix 0x75 has size 1, type 1 (global) and tag 7, so its one data byte is the
        // report size.
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;
        i += 1 + size;

        if (type == kGlobal) {
            switch (tag) {
            case 0x0: usagePage = value; break;
            case 0x7: reportSize = value; break;
            case 0x8: reportId = value; usesIds = true; break;
            case 0x9: reportCount = value; break;
            default: break;
            }
        } else if (type == kLocal) {
            if (tag == 0x0) {
                // A four-byte usage carries its own page in the high half.
                usages.append(size == 4 ? value : ((usagePage << 16) | (value & 0xFFFF)));
            }
        } else if (type == kMain) {
            switch (tag) {
            case 0x8: // input
            case 0x9: // output
            case 0xB: { // feature
                const int kind = tag == 0x8 ? 0 : (tag == 0x9 ? 1 : 2);
                // One report may be built from several items: 5 fields of 1 bit and then 1 of 3
                // bits make 8.
                bits[kind][reportId] += static_cast<quint64>(reportSize) * reportCount;
                break;
            }
            case 0xA: // collection
                if (depth == 0 && (value & 0xFF) == 1 && !usages.isEmpty()) {
                    const quint32 u = usages.first();
                    info.collections.append({u >> 16, u & 0xFFFF});
                }
                ++depth;
                break;
            case 0xC: // end collection
                if (depth > 0)
                    --depth;
                break;
            default: break;
            }
            usages.clear();
        }
    }

    int *targets[3] = {&info.maxInputReportSize, &info.maxOutputReportSize, &info.maxFeatureReportSize};
    for (int kind = 0; kind < 3; ++kind) {
        for (auto it = bits[kind].cbegin(); it != bits[kind].cend(); ++it) {
            // Rounds up: 12 bits need 2 bytes, or 3 with the identifier in front.
            const int bytes = static_cast<int>((it.value() + 7) / 8) + (usesIds ? 1 : 0);
            *targets[kind] = std::max(*targets[kind], bytes);
        }
    }
    return info;
}
