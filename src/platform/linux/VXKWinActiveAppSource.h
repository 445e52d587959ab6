#pragma once
// The active application on KDE Plasma (KWin 5.27 and 6): a small KWin script, loaded through
// org.kde.KWin /Scripting while this source lives, calls WindowActivated(desktopFileName,
// resourceClass) on this connection for each window that becomes active. Only calls from the
// connection that owns org.kde.KWin are accepted; others get an access-denied error.
#include "platform/VXActiveAppSource.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>

#include <memory>

class QTemporaryFile;
class VXDBusNameOwner;

class VXKWinActiveAppSource : public QObject, public VXActiveAppSource, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.vexlo.KWinFocus")
public:
    static constexpr const char *kPath = "/io/vexlo/KWinFocus";
    static constexpr const char *kPluginName = "vexlo-focus";
    // Where the script's text is kept (packaging/kwin/vexlo-focus.js, built in).
    static constexpr const char *kScriptResource = ":/vexlo/kwin/vexlo-focus.js";

    explicit VXKWinActiveAppSource(const QDBusConnection &bus = QDBusConnection::sessionBus());
    ~VXKWinActiveAppSource() override;

    bool start(Callback callback) override;
    Diagnosis diagnose() override;

    // The script as loaded for the connection bus name agent; empty when that is no unique name.
    static QByteArray scriptFor(const QString &agent);

public Q_SLOTS:
    Q_SCRIPTABLE void WindowActivated(const QString &desktopFileName, const QString &resourceClass);

private:
    void load();
    void unload();
    QDBusMessage scripting(const QString &method, const QVariantList &arguments) const;

    QDBusConnection m_bus;
    VXDBusNameOwner *m_kwin = nullptr;
    std::unique_ptr<QTemporaryFile> m_script;
    Callback m_callback;
    QString m_last;
    bool m_registered = false;
    bool m_loaded = false;
};
