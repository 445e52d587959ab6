#pragma once
// The Vexlo receivers and mice connected now, as the HID listener matches them, with their
// input event nodes.
#include <QList>
#include <QString>

struct VXCliDevice {
    QString transport; // "USB" (the receiver), "Bluetooth", "Bluetooth Low Energy"
    quint32 vendorID = 0;
    quint32 productID = 0;
    QString name;  // the product name the device reports
    QString model; // the receiver's model name; empty for other devices
    QStringList eventNodes;
    QList<bool> readable; // per event node
};

// Enumerates the devices, waiting on the event loop for the HID manager's answer.
QList<VXCliDevice> VXCliMatchedDevices();
