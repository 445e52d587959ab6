/*
 * Turns a test's callable into a permission backend: the factories wrap it in a shared object, and
 * each trust query runs it anew with the caller's prompt flag.
 */
#pragma once
// An input permission whose answer the test gives:
//   VXScopedBackend<VXInputAccess> access{VXFakeInputAccess::answering([](bool prompt) { ... })};
#include "platform/VXInputAccess.h"

#include <functional>
#include <memory>

class VXFakeInputAccess : public VXInputAccess
{
public:
    using Check = std::function<bool(bool prompt)>;
    explicit VXFakeInputAccess(Check check) : m_check(std::move(check)) {}
    // An empty check counts as a refusal, since calling an empty std::function would throw.
    bool checkTrusted(bool prompt) override { return m_check ? m_check(prompt) : false; }

    static std::shared_ptr<VXInputAccess> answering(Check check) { return std::make_shared<VXFakeInputAccess>(std::move(check)); }
    static std::shared_ptr<VXInputAccess> granted() { return answering([](bool) { return true; }); }

private:
    Check m_check;
};
