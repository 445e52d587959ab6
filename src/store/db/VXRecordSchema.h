#pragma once
// The description of a persisted record type: its stored name, its fields in declaration
// order, which field is the primary key and how to make a new object of it. Each record class
// owns one schema; the store builds its tables and reads and writes rows from it.
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class VXRecord;
struct VXRecordSchema;

enum class VXFieldType {
    String, // text, may be null unless required
    Int,    // signed 64-bit integer
    Bool,
    Link,   // optional reference to one record of the target type
    List,   // ordered list of records of the target type
};

struct VXFieldSchema {
    QString name;
    VXFieldType type = VXFieldType::String;
    // Never null: the column is NOT NULL and an object is only added when the value is set.
    bool required = false;
    // The value of a new object; an invalid QVariant means null.
    QVariant defaultValue;
    // The target type of a link or list (a function, so schemas may refer to each other).
    const VXRecordSchema &(*target)() = nullptr;

    bool isScalar() const { return type != VXFieldType::Link && type != VXFieldType::List; }
};

struct VXRecordSchema {
    QString typeName;
    std::vector<VXFieldSchema> fields;
    int primaryKey = -1; // index of a String field, or -1
    std::function<std::shared_ptr<VXRecord>()> make;

    int fieldIndex(const QString &name) const
    {
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name == name)
                return static_cast<int>(i);
        return -1;
    }
};
