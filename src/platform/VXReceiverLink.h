#pragma once
// The USB receiver that pairing talks to: its interface 0 and the vendor report 0xBA. Work that
// touches the device runs off the main thread, one call after the other in the order made;
// completions run on the main thread in that order, and none of a call made before close().
#include "platform/VXBackend.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>

class VXReceiverLink
{
public:
    using Factory = std::function<std::unique_ptr<VXReceiverLink>()>;
    virtual ~VXReceiverLink() = default;

    // Opens the receiver with these identifiers, takes interface 0 from its kernel driver,
    // selects the receiver's own configuration and claims the interface, all off the main
    // thread. done runs once on every path, unless the link is closed first; isOpen() then tells
    // whether it is open. A refused configuration or claim leaves it open. An open receiver is
    // closed first.
    virtual void open(quint16 vendorID, quint16 productID, std::function<void()> done) = 0;
    virtual bool isOpen() const = 0;
    // True when the last open found the receiver but was refused access to its device node
    // (the user lacks the rights that the shipped udev rule grants).
    virtual bool accessDenied() const { return false; }
    // A SET_REPORT of the output report with these bytes; done gets the transfer's result
    // (the bytes sent, or a negative libusb error).
    virtual void setReport(const QByteArray &data, std::function<void(int result)> done) = 0;
    // A GET_REPORT of the two-byte input report; done gets both bytes, zero when the read fails.
    virtual void getReport(std::function<void(QByteArray reply)> done) = 0;
    // Closes off the main thread: drops the transfers not yet started (no completion of
    // earlier calls runs any more), lets the one under way finish, sends lastReport when the
    // receiver is open and lastReport is not empty, gives interface 0 back to its driver and
    // closes. isOpen() is false at once; done gets lastReport's result (nothing when it was
    // not sent) on the main thread once the receiver is given back. A link that is destroyed
    // first waits for its close.
    virtual void close(const QByteArray &lastReport, std::function<void(std::optional<int> result)> done) = 0;

    // A link of the session; null when it has no USB access at all.
    static std::unique_ptr<VXReceiverLink> create() { return VXBackend<VXReceiverLink>::make(); }
};
