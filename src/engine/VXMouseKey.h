#pragma once
// Turns one report of a configurable control into the function the user assigned to it.
// One object per control; it also carries the control's application-switching state.
#include <QObject>

class VXMouseKeyModel;
class VXKeyBoardActions;

class VXMouseKey : public QObject
{
    Q_OBJECT
public:
    VXMouseKey() = default;
    static VXMouseKey *mouseKeyWith(quint16 type, qint8 event);

    // Looks up the control's entry in the all-applications mapping and handles the report.
    void dealMouseKeyEvent();
    // The same with the record of the named application (which the caller knows exists).
    void dealMouseKeyEventForApp(const QString &appName);
    // Performs the entry's function for the report in type and event; the entry may be null.
    void handleClick(const VXMouseKeyModel *model);

    quint16 type() const { return m_type; }
    void setType(quint16 type) { m_type = type; }
    qint8 event() const { return m_event; }
    void setEvent(qint8 event) { m_event = event; }
    bool isAppNaving() const { return m_isAppNaving; }
    void setIsAppNaving(bool naving) { m_isAppNaving = naving; }

    // The quiet time after the last wheel report that ends application switching.
    static double appNavQuietTime();
    static void setAppNavQuietTime(double seconds);

private:
    void appNavigate(VXKeyBoardActions *group);

    quint16 m_type = 0;
    qint8 m_event = 0;
    bool m_isAppNaving = false;
};
