/*
 * Builds the settings document as compact JSON, appending straight to one byte array. document()
 * writes the array of records, appendControl() each entry of a record, and the small helpers the
 * members. Commas are governed by flags that say whether anything has been written yet at that
 * level, so each object or array needs a flag of its own. Field names come from the tables in
 * VXControlFields.h, which thereby fix the order of the members.
 */
#include "cloud/VXSchemeWriter.h"

#include "store/VXControlFields.h"

namespace {
using VXSchemeWriter::appendString;

// Appends ,"name": (or without the comma for the first member).
void appendMemberName(QByteArray &out, bool &first, const char *name)
{
    if (!first)
        out += ',';
    first = false;
    out += '"';
    // The name is copied without escaping, so it must not contain quotes, backslashes or control
    // characters.
    out += name;
    out += "\":";
}

// Appends ,"name":"value"; nothing for null.
void appendText(QByteArray &out, bool &first, const char *name, const QString &value)
{
    // Only a null string is left out; an empty one that is not null is written as "".
    if (value.isNull())
        return;
    appendMemberName(out, first, name);
    appendString(out, value);
}

void appendInteger(QByteArray &out, bool &first, const char *name, qint64 value)
{
    appendMemberName(out, first, name);
    out += QByteArray::number(value);
}

void appendControl(QByteArray &out, const VXMouseKeyModel &entry)
{
    out += '{';
    bool first = true;
    for (const VXControlField &f : kControlTextFields)
        appendText(out, first, f.name, entry.stringValue(f.field));
    // Without a screen shot the whole member is missing, not written as null or {}. The same holds
    // for the combination below.
    if (const auto shot = entry.screenShot()) {
        appendMemberName(out, first, kControlScreenShotKey);
        out += '{';
        bool inner = true;
        for (const VXControlField &f : kControlScreenShotFields)
            appendText(out, inner, f.name, shot->stringValue(f.field));
        out += '}';
    }
    if (const auto combination = entry.combination()) {
        appendMemberName(out, first, kControlCombinationKey);
        out += '{';
        bool inner = true;
        for (const VXControlField &f : kControlCombinationFields)
            appendInteger(out, inner, f.name, combination->intValue(f.field));
        out += '}';
    }
    out += '}';
}
} // namespace

namespace VXSchemeWriter {

// Copies runs of plain bytes in one go and stops only at those that need an escape. For a"b the
// quote at index 1 first flushes "a", then adds \" and sets plainFrom to 2; the b follows after
// the loop.
void appendString(QByteArray &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        // The cast matters where char is signed: bytes of multi-byte UTF-8 characters would be
        // negative, compare below 0x20 and be escaped one by one.
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(utf8.constData() + plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    out.append(utf8.constData() + plainFrom, utf8.size() - plainFrom);
    out += '"';
}

QByteArray document(const std::vector<std::shared_ptr<VXMouseStoreModel>> &records)
{
    QByteArray out;
    // Merely a first guess of 2048 bytes per record to save reallocations; the array still grows
    // when more is needed.
    out.reserve(static_cast<qsizetype>(records.size()) * 2048);
    out += '[';
    bool firstRecord = true;
    for (const auto &record : records) {
        // Skipped before the comma is written, so a null record leaves no empty place in the
        // array. Null keys are treated the same way below.
        if (!record)
            continue;
        if (!firstRecord)
            out += ',';
        firstRecord = false;
        out += '{';
        bool first = true;
        appendText(out, first, "appName", record->appName());
        // A null appName writes nothing and leaves first true; a comma here would then follow the
        // opening brace and break the JSON.
        out += first ? "\"keys\":[" : ",\"keys\":[";
        const auto keys = record->keys();
        bool firstKey = true;
        for (int i = 0; i < keys.size(); ++i) {
            const auto entry = keys.at(i);
            if (!entry)
                continue;
            if (!firstKey)
                out += ',';
            firstKey = false;
            appendControl(out, *entry);
        }
        out += "]}";
    }
    out += ']';
    return out;
}

} // namespace VXSchemeWriter
