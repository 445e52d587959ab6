/*
 * Settles which service address is in force by trying several sources in order of priority.
 * configure() keeps at most one address, in g_launchURL, and baseURL() looks there before it turns
 * to the environment, the settings and the built-in default. Candidates from outside pass through
 * accept(), which also trims them. Environment and settings are read on each baseURL() call rather
 * than cached here, so configure() has to run before the first request if the launch option is to
 * apply to it.
 */
#include "cloud/VXServiceURL.h"

#include <QSet>
#include <QSettings>
#include <QUrl>

#include <cstdio>

namespace {
QString g_launchURL;

// Says once per bad value why it is not used, so a mistyped setting is noticed.
void reportRejected(const QString &source, const QString &value)
{
    // baseURL() runs for each request, so without this set one bad setting would print the same
    // line again and again. The source is part of the key: the same bad text in the environment
    // and in the settings is reported once for each.
    static QSet<QString> reported;
    const QString key = source + QLatin1Char('\n') + value;
    if (reported.contains(key))
        return;
    reported.insert(key);
    std::fprintf(stderr, "vexlo: ignoring %s \"%s\": only http and https addresses are accepted\n",
                 qPrintable(source), qPrintable(value));
}
} // namespace

namespace VXServiceURL {

QString defaultURL()
{
    return QStringLiteral(VX_SERVICE_URL);
}

bool accept(const QString &address, QString *normalized)
{
    QString text = address.trimmed();
    while (text.endsWith(QLatin1Char('/')))
        text.chop(1);
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // No query, fragment or user information: endpoint paths are appended to the address,
    // and credentials have no place in a setting.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty() || url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty())
        return false;
    if (normalized)
        *normalized = text;
    return true;
}

bool configure(const QStringList &arguments, QString *error)
{
    const QString option = QLatin1String(kLaunchOption);
    // Element 0 is the program name. The first occurrence of the option decides, and later ones
    // are not looked at.
    for (int i = 1; i < arguments.size(); ++i) {
        QString value;
        if (arguments[i] == option) {
            if (i + 1 >= arguments.size()) {
                if (error)
                    *error = option + QStringLiteral(" needs an address");
                return false;
            }
            value = arguments[i + 1];
        } else if (arguments[i].startsWith(option + QLatin1Char('='))) {
            value = arguments[i].mid(option.size() + 1);
        } else {
            continue;
        }
        QString normalized;
        // g_launchURL is not touched on rejection, so baseURL() in the message names the address
        // that will be used instead.
        if (!accept(value, &normalized)) {
            if (error)
                *error = QStringLiteral("%1 \"%2\" is not an http or https address; using %3")
                             .arg(option, value, baseURL());
            return false;
        }
        g_launchURL = normalized;
        return true;
    }
    return true;
}

QString baseURL()
{
    if (!g_launchURL.isEmpty())
        return g_launchURL;
    QString normalized;
    const QString env = qEnvironmentVariable(kEnvironmentVariable);
    if (!env.isEmpty()) {
        if (accept(env, &normalized))
            return normalized;
        reportRejected(QLatin1String(kEnvironmentVariable), env);
    }
    const QString stored = QSettings().value(QLatin1String(kSettingsKey)).toString();
    if (!stored.isEmpty()) {
        if (accept(stored, &normalized))
            return normalized;
        reportRejected(QStringLiteral("setting ") + QLatin1String(kSettingsKey), stored);
    }
    return defaultURL();
}

void resetForTesting()
{
    g_launchURL.clear();
}

} // namespace VXServiceURL
