#pragma once
// The USB receiver that pairing talks to: its interface 0 and the vendor report 0xBA. Work that
// waits on the bus runs off the main thread; completions run on the main thread in the order
// the calls were made, and never after close().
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
    // selects the receiver's own configuration and claims the interface. done runs once on
    // every path (at once when the receiver cannot be opened); isOpen() then tells whether it
    // is open. A refused configuration or claim leaves it open.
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
    // Drops the transfers not yet started, waits for the one under way (no completion runs
    // any more), sends lastReport when the receiver is open and lastReport is not empty,
    // gives interface 0 back to its driver and closes. Returns lastReport's result, nothing
    // when it was not sent.
    virtual std::optional<int> close(const QByteArray &lastReport) = 0;

    // A link of the session; null when it has no USB access at all.
    static std::unique_ptr<VXReceiverLink> create() { return VXBackend<VXReceiverLink>::make(); }
};
