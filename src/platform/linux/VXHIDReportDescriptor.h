#pragma once
// What the HID manager reads from a report descriptor: the top-level application collections
// and the largest input, output and feature report in bytes (report identifier included).
#include <QByteArray>
#include <QList>
#include <QPair>

struct VXHIDReportDescriptorInfo {
    QList<QPair<quint32, quint32>> collections; // (usage page, usage) of each application collection
    int maxInputReportSize = 0;
    int maxOutputReportSize = 0;
    int maxFeatureReportSize = 0;
};

// Never fails: a truncated or malformed descriptor yields what was read before the fault.
VXHIDReportDescriptorInfo VXParseHIDReportDescriptor(const QByteArray &descriptor);
