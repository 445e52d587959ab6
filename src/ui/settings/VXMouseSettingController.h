#pragma once
// What the button settings popup does with the entry it edits: stores a chosen function, the
// screenshot modes, the kind of click, a chosen file or folder and a recorded shortcut at once,
// and the text typed into an address, file or folder field once typing pauses (kTextPause), when
// the field goes (another function is chosen), when the popup closes and when the program
// quits, so a burst of keys is one write and nothing typed is lost. A field's text, typed or
// chosen, reaches the disk off the main thread. Services come from VXScreenServices.
//
// For tools that drive the popup from outside (the stall probe): the popup is the widget
// "mouseSettingView", its detail panel the table "multipleView", whose text field cell holds
// the QLineEdit "inputTf"; this controller is the popup's child "mouseSettingController" and
// emits detailTextStored once the text is in the database (unless the popup has gone by then).
#include "ui/services/VXScreenServices.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <map>
#include <memory>

class VXMouseKeyModel;

class VXMouseSettingController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTextPause = 300;
    // The detail fields whose text is typed.
    enum class Field { Url, File, Folder };

    VXMouseSettingController(const std::shared_ptr<VXMouseKeyModel> &entry, quint16 mouseType,
                             const VXScreenServices &services, QObject *parent = nullptr);
    // Stores the text still waiting and ends a recording: neither outlives the popup.
    ~VXMouseSettingController() override;

    std::shared_ptr<VXMouseKeyModel> entry() const { return m_entry; }
    // The entry's shortcut as its field shows it ("" without one).
    static QString combinationText(const std::shared_ptr<VXMouseKeyModel> &entry);

    void chooseAction(const QString &actionKey);
    void chooseShotMode(const QString &shotMode);
    void chooseSaveMode(const QString &saveMode);
    void chooseClick(const QString &clickKey);
    // Text typed into a field: kept, and stored when typing pauses.
    void editText(Field field, const QString &text);
    // A file or folder chosen in the open panel replaces what the field had.
    void choosePath(bool isOpenFile, const QString &path);
    // Stores every text still waiting; does nothing when there is none.
    void storePendingText();
    bool hasPendingText() const { return !m_pending.empty(); }

    // Records one shortcut through the recorder; without a way to take the keyboard the
    // application starts again on this popup.
    // Escape during a recording ends it and keeps the stored shortcut; a key no shortcut can
    // hold leaves the shortcut as it is and sets the notice.
    void startRecording();
    void stopRecording();
    bool isRecording() const { return m_recording; }
    // Why the last key was not recorded ("" when there is nothing to say).
    QString recordingNotice() const { return m_notice; }

Q_SIGNALS:
    // The function or the kind of click changed (the main screen renames its indicator).
    void actionChanged();
    // A shortcut was recorded and stored; its text as the field shows it.
    void combinationRecorded(const QString &text);
    // A recording started, ended or has a new notice (the field shows its state).
    void recordingChanged(bool recording);
    // A typed or chosen text is in the database.
    void detailTextStored(const QString &text);

private:
    // Stores a field's text; detailTextStored follows once it is on disk.
    void store(Field field, const QString &text);
    void setRecording(bool recording, const QString &notice = QString());

    std::shared_ptr<VXMouseKeyModel> m_entry;
    quint16 m_mouseType;
    VXScreenServices m_services;
    std::map<Field, QString> m_pending;
    QTimer m_pause;
    QPointer<VXKeyBoardListener> m_recorder;
    bool m_recording = false;
    QString m_notice;
};
