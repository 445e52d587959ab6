#pragma once
// Writes the settings scheme document as compact JSON: an array with one object per mapping
// record ("appName", "keys"), each control with its text fields (left out when null), its
// "screenShot" and its "combination" (integers) when linked. Written directly rather than
// through QJsonDocument, which is several times slower for stores of many records.
#include "store/VXMouseStoreModel.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace VXSchemeWriter {

QByteArray document(const std::vector<std::shared_ptr<VXMouseStoreModel>> &records);
// A text as a JSON string literal (quotes included), UTF-8.
void appendString(QByteArray &out, const QString &text);

} // namespace VXSchemeWriter
