#pragma once
// The action registry: action key -> the performer that carries it out. Built on the first
// lookup and kept for the life of the process; main thread only.
//
// Calling conventions of the entries (a performer called with the arguments of another
// family does nothing):
//   app (showDesktop, Launchpad, Mission Control, applicationWindows, SearchWindow): ()
//   open (OpenURL, OpenFile, OpenFolder): (QString address or path)
//   sys (the nine media and brightness keys): (quint16 system key code)
//   screenShot (screencapture): (QString shotMode, QString saveMode)
//   mouse (MouseChick): (QString click key)
//   keyBoard: KeyBoardCombination (quint16 key code, quint64 flags); Forward, Back and the
//     two space keys take nothing and ignore what is passed (two zeros are fine).
//   "kActionAppNavKey": no performer; keyBoardGroup() offers appNavBegin() and appNavEnd().
#include "actions/VXKeyBoardActions.h"
#include "actions/VXPerformer.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>

class VXActionEntry
{
public:
    VXActionEntry() = default;
    explicit VXActionEntry(VXPerformer performer) : m_performer(std::move(performer)) {}
    explicit VXActionEntry(VXKeyBoardActions *group) : m_group(group) {}

    bool isNull() const { return m_performer.isNull() && !m_group; }
    explicit operator bool() const { return !isNull(); }

    const VXPerformer &performer() const { return m_performer; }
    // The keyboard group itself (the entry of "kActionAppNavKey"); null otherwise.
    VXKeyBoardActions *keyBoardGroup() const { return m_group; }

    // Runs the performer with the arguments of its family; a group entry does nothing.
    template <typename... Args>
    void operator()(Args &&...args) const
    {
        m_performer(std::forward<Args>(args)...);
    }

private:
    VXPerformer m_performer;
    VXKeyBoardActions *m_group = nullptr;
};

class VXAction
{
public:
    static VXActionEntry getAction(const QString &actionKey);
    static VXActionEntry getAppAction(const QString &actionKey) { return getAction(actionKey); }
    static VXActionEntry getOpenAction(const QString &actionKey) { return getAction(actionKey); }
    static VXActionEntry getMouseClickAction(const QString &actionKey) { return getAction(actionKey); }
    static VXActionEntry getSystemAction(const QString &actionKey) { return getAction(actionKey); }
    static VXActionEntry getScreenShotAction(const QString &actionKey) { return getAction(actionKey); }
    static VXActionEntry getKeyBoardAction(const QString &actionKey) { return getAction(actionKey); }

    // The registry's keys in the order it was built.
    static QStringList registeredKeys();
    // The registry table (built on first call); the same object for the life of the process.
    static const QHash<QString, VXActionEntry> &actionRegistry();
};
