#pragma once
// A persisted record. A new object is unmanaged: it holds the defaults of its type and can be
// changed freely. Once added to a store it is managed and live: there is one object per stored
// record, reads show what is stored, and changes must be made inside a write transaction of
// that store (they are written as they are made and kept when the transaction commits). A
// deleted record, or one of a closed store, is invalidated: it keeps its last values, and
// changes to it are ignored.
#include "store/db/VXRecordSchema.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class VXObjectStore;

class VXRecord
{
public:
    explicit VXRecord(const VXRecordSchema &schema);
    virtual ~VXRecord();
    VXRecord(const VXRecord &) = delete;
    VXRecord &operator=(const VXRecord &) = delete;

    const VXRecordSchema &schema() const { return *m_schema; }
    bool isManaged() const { return m_store != nullptr; }
    bool isInvalidated() const { return m_invalidated; }
    VXObjectStore *store() const { return m_store; }

    // Generic access by field index (-1 or a field of another kind reads as null / empty).
    QVariant value(int field) const;
    QVariant value(const QString &field) const { return value(m_schema->fieldIndex(field)); }
    void setValue(int field, const QVariant &value);
    std::shared_ptr<VXRecord> link(int field) const;
    void setLink(int field, const std::shared_ptr<VXRecord> &target);
    const std::vector<std::shared_ptr<VXRecord>> &list(int field) const;
    void appendToList(int field, const std::shared_ptr<VXRecord> &element);
    void removeFromList(int field, int index);

    // Typed access by field index, for code that walks a list of fields.
    QString stringValue(int field) const { return value(field).toString(); }
    void setStringValue(int field, const QString &v);
    qint64 intValue(int field) const { return value(field).toLongLong(); }
    void setIntValue(int field, qint64 v) { setValue(field, QVariant::fromValue<qlonglong>(v)); }
    bool boolValue(int field) const { return value(field).toBool(); }
    void setBoolValue(int field, bool v) { setValue(field, QVariant(v)); }

protected:
    template <class T>
    std::shared_ptr<T> linkAs(int field) const
    {
        return std::static_pointer_cast<T>(link(field));
    }

private:
    friend class VXObjectStore;
    struct Slot {
        QVariant value;
        std::shared_ptr<VXRecord> link;
        std::vector<std::shared_ptr<VXRecord>> list;
    };
    bool isField(int field, bool scalar) const;
    // Whether a change may be made now; a change to a managed record outside a write
    // transaction is a programming error (asserted in debug builds, logged otherwise).
    bool mayChange(int field) const;

    const VXRecordSchema *m_schema;
    std::vector<Slot> m_slots;
    VXObjectStore *m_store = nullptr;
    qint64 m_rowId = 0;
    bool m_invalidated = false;
};

// Normalises a value to the stored form of a field type (null stays null).
QVariant VXNormalizedValue(VXFieldType type, const QVariant &value);
