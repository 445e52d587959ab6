#pragma once
// A typed view of one ordered-list field of a record. Appending to the list of a managed
// record adds the element to the store (inside the caller's write transaction).
#include "store/db/VXPredicate.h"
#include "store/db/VXRecord.h"

#include <memory>
#include <vector>

template <class T>
class VXRecordList
{
public:
    VXRecordList(VXRecord *owner, int field) : m_owner(owner), m_field(field) {}

    int size() const { return static_cast<int>(m_owner->list(m_field).size()); }
    bool isEmpty() const { return size() == 0; }
    std::shared_ptr<T> at(int i) const
    {
        const auto &l = m_owner->list(m_field);
        return i >= 0 && i < static_cast<int>(l.size()) ? std::static_pointer_cast<T>(l[i]) : nullptr;
    }
    void append(const std::shared_ptr<T> &element) { m_owner->appendToList(m_field, element); }
    void removeAt(int i) { m_owner->removeFromList(m_field, i); }

    // The elements that match, in list order.
    std::vector<std::shared_ptr<T>> objects(const VXPredicate &predicate = VXPredicate()) const
    {
        std::vector<std::shared_ptr<T>> out;
        for (const auto &e : m_owner->list(m_field))
            if (predicate.matches(*e))
                out.push_back(std::static_pointer_cast<T>(e));
        return out;
    }
    // The first element that matches, or null.
    std::shared_ptr<T> first(const VXPredicate &predicate) const
    {
        for (const auto &e : m_owner->list(m_field))
            if (predicate.matches(*e))
                return std::static_pointer_cast<T>(e);
        return nullptr;
    }

private:
    VXRecord *m_owner;
    int m_field;
};
