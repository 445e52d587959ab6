#pragma once
// Category-filtered diagnostic lines on standard output: "HH:mm:ss [Label] message".
// Nothing is printed unless the category's bit is in the process-wide mask (0 by default).
#include <QString>
#include <QVariant>

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>

enum VXLogCategory : quint64 {
    VXLogDebug = 1,
    VXLogHIDInfo = 2,
    VXLogMouseStatus = 4,
    VXLogStore = 8,
    VXLogKeyBoardListener = 16,
    VXLogCGMouseStatus = 32,
    VXLogMatchCode = 64,
    VXLogDealloc = 128,
    VXLogWebApi = 256,
    VXLogActive = 512,
};

namespace vxlog_detail {
extern std::atomic<quint64> g_mask;

// One formatting argument: "%@" renders it as text (maps and lists with the renderings of
// DicToStr), the printf conversions read it as a number or a C string.
struct Arg {
    Arg(const QString &v) : value(v) {}
    Arg(const char *v) : value(v ? QVariant(QString::fromUtf8(v)) : QVariant()) {}
    Arg(const std::string &v) : value(QString::fromStdString(v)) {}
    Arg(const QByteArray &v) : value(v) {}
    Arg(const QVariant &v) : value(v) {}
    Arg(const QVariantMap &v) : value(v) {}
    Arg(const QVariantList &v) : value(v) {}
    Arg(const QStringList &v) : value(v) {}
    Arg(bool v) : value(static_cast<int>(v)) {}
    Arg(int v) : value(v) {}
    Arg(unsigned v) : value(v) {}
    Arg(long v) : value(static_cast<qlonglong>(v)) {}
    Arg(unsigned long v) : value(static_cast<qulonglong>(v)) {}
    Arg(long long v) : value(static_cast<qlonglong>(v)) {}
    Arg(unsigned long long v) : value(static_cast<qulonglong>(v)) {}
    Arg(double v) : value(v) {}
    QVariant value;
};

void write(quint64 category, const char *format, std::initializer_list<Arg> args);
} // namespace vxlog_detail

// Builds the message from a format in the platform's style ("%@", %d, %u, %ld, %lu, %llu,
// %zd, %s, %f, %%) and its arguments.
QString VXLogFormat(const char *format, std::initializer_list<vxlog_detail::Arg> args);

template <typename... Args>
inline void VXLog(quint64 category, const char *format, const Args &...args)
{
    if ((category & vxlog_detail::g_mask.load(std::memory_order_relaxed)) == 0)
        return;
    vxlog_detail::write(category, format, {vxlog_detail::Arg(args)...});
}

void VXLogSetMask(quint64 mask);
quint64 VXLogMask();

// The label of a category value ("" for anything that is not exactly one known bit).
QString VXLogLabel(quint64 category);

// Turns categories on from the environment variable VEXLO_LOG or the launch option
// "--log SPEC" / "--log=SPEC". SPEC is a number (decimal or 0x…), "all", or labels joined by
// commas ("MatchCode,Store"). Returns false with a message when SPEC cannot be read.
bool VXLogConfigure(const QStringList &arguments, QString *error = nullptr);
// Parses one SPEC; nullopt-like false when it is not understood.
bool VXLogParseMask(const QString &spec, quint64 *mask);
