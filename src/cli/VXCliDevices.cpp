/*
 * Lists the connected devices by opening a HID manager for a moment with the mouse listener's own
 * matching table. The manager reports through a callback, and a nested event loop turns that into
 * a plain return value, so an application object must exist. The command then prints the collected
 * list as JSON or as one text line per device.
 */
#include "cli/VXCliDevices.h"

#include "cli/VXCli.h"
#include "engine/VXMouseListener.h"
#include "platform/VXHIDManager.h"
#include "platform/VXInputAccess.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

QList<VXCliDevice> VXCliMatchedDevices()
{
    QList<VXCliDevice> devices;
    std::unique_ptr<VXHIDManager> manager = VXHIDManager::create();
    // Without a manager the result is the same empty list as with nothing connected.
    if (!manager)
        return devices;
    manager->setDeviceMatchingMultiple(VXMouseListener::matchingTable());
    // Registered before open(), so that a report finds its receiver. The callback refers to local
    // variables and must not run after this function returns.
    manager->registerDeviceMatchingCallback([&devices, &manager](const VXHIDDevice &d) {
        VXCliDevice device;
        device.transport = d.properties.value(QStringLiteral("Transport")).toString();
        device.vendorID = d.properties.value(QStringLiteral("VendorID")).toUInt();
        device.productID = d.properties.value(QStringLiteral("ProductID")).toUInt();
        device.name = d.properties.value(QStringLiteral("Product")).toString();
        if (device.transport == QLatin1String("USB"))
            device.model = VXMouseListener::modelNameForProductID(qint32(device.productID));
        device.eventNodes = manager->inputNodes(d.id);
        // One entry per node in the same order, since the output reads both lists with the same
        // index.
        for (const QString &node : device.eventNodes)
            device.readable.append(VXInputAccess::isReadable(node));
        devices.append(device);
    });
    manager->open();
    // The devices present are reported from the event loop, before anything posted after the
    // opening.
    QEventLoop loop;
    // The quit is queued because calling quit() before exec() has no effect, and the loop would
    // then not end.
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
    return devices;
}

int VXCliDevicesCommand(const QStringList &arguments)
{
    const QString cmd = QStringLiteral("devices");
    VXCliArguments a;
    int status = VXCliUsage;
    if (!VXCliRead(cmd, arguments, {.flagOptions = {QStringLiteral("--json")}}, &a, &status))
        return status;

    const QList<VXCliDevice> devices = VXCliMatchedDevices();
    QTextStream &out = VXCliOut();
    if (a.flags.contains(QStringLiteral("--json"))) {
        QJsonArray list;
        for (const VXCliDevice &d : devices) {
            QJsonArray nodes;
            for (qsizetype i = 0; i < d.eventNodes.size(); ++i)
                nodes.append(QJsonObject{{"path", d.eventNodes[i]}, {"readable", d.readable[i]}});
            // JSON carries the ids as plain numbers, widened to qint64 because QJsonValue has no
            // unsigned constructor. The text form below uses hexadecimal instead.
            list.append(QJsonObject{{"transport", d.transport},
                                    {"vendorId", qint64(d.vendorID)},
                                    {"productId", qint64(d.productID)},
                                    {"name", d.name},
                                    {"model", d.model},
                                    {"eventNodes", nodes}});
        }
        out << QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)) << "\n";
        return VXCliSuccess;
    }
    if (devices.isEmpty()) {
        out << "No Vexlo receiver or mouse is connected.\n";
        return VXCliSuccess;
    }
    for (const VXCliDevice &d : devices) {
        // The ids are padded to four hexadecimal digits, so 4660 prints as 1234 and 10 as 000a.
        // The single arg() call keeps a percent sign in a device name from being read as a
        // placeholder.
        out << QStringLiteral("%1 %2:%3 %4")
                   .arg(d.transport, QString::asprintf("%04x", d.vendorID), QString::asprintf("%04x", d.productID),
                        d.name.isEmpty() ? QStringLiteral("(no name)") : d.name);
        if (!d.model.isEmpty())
            out << " (" << d.model << ")";
        if (d.eventNodes.isEmpty())
            out << "  no event node";
        for (qsizetype i = 0; i < d.eventNodes.size(); ++i)
            out << "  " << d.eventNodes[i] << (d.readable[i] ? " (readable)" : " (not readable)");
        out << "\n";
    }
    return VXCliSuccess;
}
