// The renderings of the logging helpers: a format in the platform's style with arguments, and
// the text of dictionaries and lists as any JSON value would give them.
#include "FuzzSupport.h"
#include "util/DicToStr.h"
#include "util/VXLog.h"

#include <QJsonDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vxfuzz::setUp();
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    // The format as a C string (it ends at the first NUL), with one argument of each kind.
    const QByteArray format = input.left(input.indexOf('\0') >= 0 ? input.indexOf('\0') : input.size());
    const QVariant json = QJsonDocument::fromJson(input).toVariant();
    (void)VXLogFormat(format.constData(), {QStringLiteral("text"), 42, -7LL, 3.5, "c-string", json, input});
    (void)VXLogFormat(format.constData(), {});
    (void)DicToStr::describe(json);
    (void)DicToStr::describe(QVariant(json.toMap()));
    (void)DicToStr::describe(QVariant(json.toList()));
    return 0;
}
