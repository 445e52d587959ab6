#pragma once
// Small helpers for the store's SQL: quoting names and running statements with logging.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;

namespace VXSql {

// A quoted SQL identifier ("name", inner quotes doubled).
QString quoted(const QString &name);
// The column names of a table (empty when the table does not exist).
QStringList columns(QSqlDatabase db, const QString &table);
// Runs one statement without arguments; logs and returns false on failure.
bool exec(QSqlDatabase db, const QString &sql, QString *errorCode = nullptr);
// Runs a prepared query; logs and returns false on failure.
bool exec(QSqlQuery &query, QString *errorCode = nullptr);
// The SQLite connection under a QSQLITE connection (null for other drivers or a closed one).
sqlite3 *handle(const QSqlDatabase &db);
// The value to bind for a stored value: null strings and numbers bind as SQL NULL.
QVariant bindable(const QVariant &value);

} // namespace VXSql
