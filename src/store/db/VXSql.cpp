/*
 * Wraps Qt's SQL classes for the store. Both exec() forms leave failures to report(), which logs
 * the statement and hands the native error code to the caller. Names enter a statement through
 * quoted(), since SQL cannot bind them as arguments.
 */
#include "store/db/VXSql.h"

#include "util/VXLog.h"

#include <QSqlDriver>
#include <QSqlError>

namespace VXSql {

QString quoted(const QString &name)
{
    QString n = name;
    // Doubling keeps an inner quote part of the name: a"b gives "a""b".
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

sqlite3 *handle(const QSqlDatabase &db)
{
    const QVariant h = db.isOpen() && db.driver() ? db.driver()->handle() : QVariant();
    // The type name is checked before the cast. constData() points at the stored pointer, hence
    // the single dereference.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.constData());
}

QStringList columns(QSqlDatabase db, const QString &table)
{
    QStringList out;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table))))
        return out;
    // Column 1 of a table_info row is the column's name.
    while (q.next())
        out << q.value(1).toString();
    return out;
}

namespace {
void report(const QSqlQuery &q, QString *errorCode)
{
    const QSqlError e = q.lastError();
    // Written only on failure; after a success the caller's string is unchanged.
    if (errorCode)
        *errorCode = e.nativeErrorCode();
    VXLog(VXLogStore, "SQL failed (%@): %@ [%@]", e.nativeErrorCode(), e.text(), q.lastQuery());
}
} // namespace

bool exec(QSqlDatabase db, const QString &sql, QString *errorCode)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    report(q, errorCode);
    return false;
}

bool exec(QSqlQuery &query, QString *errorCode)
{
    if (query.exec())
        return true;
    report(query, errorCode);
    return false;
}

QVariant bindable(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QVariant(QMetaType::fromType<QString>());
    // Booleans are bound as integers, true as 1 and false as 0.
    if (value.typeId() == QMetaType::Bool)
        return QVariant::fromValue<qlonglong>(value.toBool() ? 1 : 0);
    return value;
}

} // namespace VXSql
