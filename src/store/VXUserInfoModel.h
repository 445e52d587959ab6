#pragma once
// The signed-in user of the web service. A null field was never set; the token is masked in
// the field dump.
#include <QObject>
#include <QString>

class VXUserInfoModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString nickName READ nickName WRITE setNickName)
    Q_PROPERTY(QString email READ email WRITE setEmail)
    Q_PROPERTY(QString token READ token WRITE setToken)
public:
    using QObject::QObject;

    QString nickName() const { return m_nickName; }
    void setNickName(const QString &v) { m_nickName = v; }
    QString email() const { return m_email; }
    void setEmail(const QString &v) { m_email = v; }
    QString token() const { return m_token; }
    void setToken(const QString &v) { m_token = v; }

private:
    QString m_nickName;
    QString m_email;
    QString m_token;
};
