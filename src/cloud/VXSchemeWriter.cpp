#include "cloud/VXSchemeWriter.h"

namespace {
using VXSchemeWriter::appendString;

// Appends ,"name": (or without the comma for the first member).
void appendMemberName(QByteArray &out, bool &first, const char *name)
{
    if (!first)
        out += ',';
    first = false;
    out += '"';
    out += name;
    out += "\":";
}

// Appends ,"name":"value"; nothing for null.
void appendText(QByteArray &out, bool &first, const char *name, const QString &value)
{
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
    appendText(out, first, "keyName", entry.keyName());
    appendText(out, first, "actionKey", entry.actionKey());
    appendText(out, first, "chickActionKey", entry.chickActionKey());
    appendText(out, first, "openUrlAdd", entry.openUrlAdd());
    appendText(out, first, "openFilePath", entry.openFilePath());
    appendText(out, first, "openFolderPath", entry.openFolderPath());
    appendText(out, first, "scrollWheelUpActionKey", entry.scrollWheelUpActionKey());
    appendText(out, first, "scrollWheelDownActionKey", entry.scrollWheelDownActionKey());
    if (const auto shot = entry.screenShot()) {
        appendMemberName(out, first, "screenShot");
        out += '{';
        bool inner = true;
        appendText(out, inner, "shotMode", shot->shotMode());
        appendText(out, inner, "saveMode", shot->saveMode());
        out += '}';
    }
    if (const auto combination = entry.combination()) {
        appendMemberName(out, first, "combination");
        out += '{';
        bool inner = true;
        appendInteger(out, inner, "keyCode", combination->keyCode());
        appendInteger(out, inner, "flags", combination->flags());
        out += '}';
    }
    out += '}';
}
} // namespace

namespace VXSchemeWriter {

void appendString(QByteArray &out, const QString &text)
{
    static const char hex[] = "0123456789abcdef";
    const QByteArray utf8 = text.toUtf8();
    out += '"';
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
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
    out.reserve(static_cast<qsizetype>(records.size()) * 2048);
    out += '[';
    bool firstRecord = true;
    for (const auto &record : records) {
        if (!record)
            continue;
        if (!firstRecord)
            out += ',';
        firstRecord = false;
        out += '{';
        bool first = true;
        appendText(out, first, "appName", record->appName());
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
