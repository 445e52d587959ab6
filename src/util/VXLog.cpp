/*
 * Filters, formats and prints diagnostic lines. At launch VXLogConfigure picks a SPEC,
 * VXLogParseMask turns it into bits and VXLogSetMask stores them in the shared atomic mask. The
 * VXLog template tests that mask first, so a category that is off costs no formatting; otherwise
 * write joins the time, label and VXLogFormat's message into one line. The label table serves both
 * directions, naming categories in the output and reading them from a SPEC.
 */
#include "util/VXLog.h"

#include "util/DicToStr.h"

#include <QDateTime>

#include <cstdio>

namespace vxlog_detail {
// Relaxed access is enough: the mask stands alone and no other data is published through it.
std::atomic<quint64> g_mask{0};
}

namespace {
struct Label {
    quint64 value;
    const char *text;
};
// Values must match the VXLogCategory bits. A new category needs a row here and a larger "all"
// mask in VXLogParseMask, where 1023 is the sum of these ten bits.
const Label kLabels[] = {
    {1, "Debug"},        {2, "HID_Info"}, {4, "MouseStatus"}, {8, "Store"},   {16, "KeyBoardListener"},
    {32, "CGMouseStatus"}, {64, "MatchCode"}, {128, "Dealloc"}, {256, "WebApi"}, {512, "Active"},
};

QString asText(const QVariant &v)
{
    // Reached for a null C string and for a "%@" or "%s" with no argument left.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("(null)");
    return DicToStr::describe(v);
}
} // namespace

QString VXLogLabel(quint64 category)
{
    for (const Label &l : kLabels)
        if (l.value == category)
            return QString::fromLatin1(l.text);
    return QString();
}

// Arguments are taken in order and converted through QVariant, so a mismatched type cannot misread
// memory as printf would. Missing arguments print as "(null)" or 0, and surplus ones are ignored.
QString VXLogFormat(const char *format, std::initializer_list<vxlog_detail::Arg> args)
{
    QString out;
    if (!format)
        return out;
    auto next = args.begin();
    const QByteArray f(format);
    for (qsizetype i = 0; i < f.size(); ++i) {
        // A "%" as the very last byte starts no conversion and is printed as text, so "100%" comes
        // out whole.
        if (f[i] != '%' || i + 1 >= f.size()) {
            // Collect a run of plain UTF-8 bytes.
            qsizetype j = i;
            while (j < f.size() && !(f[j] == '%' && j + 1 < f.size()))
                ++j;
            out += QString::fromUtf8(f.constData() + i, j - i);
            // The loop's ++i then lands on j, the first byte not yet handled.
            i = j - 1;
            continue;
        }
        // Conversion: %[flags/width][length]type
        qsizetype j = i + 1;
        if (f[j] == '%') {
            out += QLatin1Char('%');
            i = j;
            continue;
        }
        // Flags, width, precision and length are skipped without effect: "%05d" with 42 prints
        // "42", and "%.2f" with 3.14159 prints "3.14159".
        while (j < f.size() && QByteArray("-+ #0123456789.").contains(f[j]))
            ++j;
        while (j < f.size() && QByteArray("hlqLjzt").contains(f[j]))
            ++j;
        // A conversion cut off before its type letter, such as a final "%5", is dropped.
        if (j >= f.size())
            break;
        const char type = f[j];
        const QVariant v = next != args.end() ? (next++)->value : QVariant();
        switch (type) {
        case '@':
        case 's':
            out += asText(v);
            break;
        case 'd':
        case 'i':
            out += QString::number(v.toLongLong());
            break;
        case 'u':
            out += QString::number(v.toULongLong());
            break;
        case 'x':
            out += QString::number(v.toULongLong(), 16);
            break;
        case 'X':
            out += QString::number(v.toULongLong(), 16).toUpper();
            break;
        case 'f':
        case 'g':
            out += QString::number(v.toDouble());
            break;
        default:
            // An unknown conversion is copied as written, though its argument has already been
            // used up.
            out += QString::fromUtf8(f.constData() + i, j - i + 1);
        }
        i = j;
    }
    return out;
}

void vxlog_detail::write(quint64 category, const char *format, std::initializer_list<Arg> args)
{
    if (!format)
        return;
    // All three parts are filled in one pass, so a "%1" inside the message is not replaced.
    const QByteArray line = QStringLiteral("%1 [%2] %3\n")
                                .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")),
                                     VXLogLabel(category), VXLogFormat(format, args))
                                .toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    // Shows the line at once even when standard output is a pipe or a file, which are normally
    // buffered in blocks.
    std::fflush(stdout);
}

void VXLogSetMask(quint64 mask)
{
    vxlog_detail::g_mask.store(mask, std::memory_order_relaxed);
}

quint64 VXLogMask()
{
    return vxlog_detail::g_mask.load(std::memory_order_relaxed);
}

// Tries "all", then a number, then labels, ignoring case. "MatchCode,Store" gives 64 | 8 = 72. One
// unknown label rejects the whole SPEC and leaves *mask untouched.
bool VXLogParseMask(const QString &spec, quint64 *mask)
{
    const QString s = spec.trimmed();
    if (s.isEmpty())
        return false;
    if (s.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
        *mask = 1023;
        return true;
    }
    bool ok = false;
    // Base 0 lets the prefix choose: "0x40" is 64, and a leading zero means octal, so "010" is 8.
    const quint64 number = s.toULongLong(&ok, 0);
    if (ok) {
        *mask = number;
        return true;
    }
    quint64 result = 0;
    for (const QString &part : s.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool found = false;
        for (const Label &l : kLabels) {
            if (part.trimmed().compare(QLatin1String(l.text), Qt::CaseInsensitive) == 0) {
                result |= l.value;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    *mask = result;
    return true;
}

bool VXLogConfigure(const QStringList &arguments, QString *error)
{
    // The environment gives the starting value; a launch option replaces it, and the last option
    // wins. A final "--log" with nothing after it is ignored.
    QString spec = qEnvironmentVariable("VEXLO_LOG");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--log") && i + 1 < arguments.size())
            spec = arguments.at(i + 1);
        else if (a.startsWith(QLatin1String("--log=")))
            spec = a.mid(6);
    }
    // Without a SPEC the mask stays as it was, and that counts as success.
    if (spec.isEmpty())
        return true;
    quint64 mask = 0;
    if (!VXLogParseMask(spec, &mask)) {
        if (error)
            *error = QStringLiteral("unknown log categories \"%1\" (use a number, \"all\" or labels such as MatchCode,Store)").arg(spec);
        return false;
    }
    VXLogSetMask(mask);
    return true;
}
