/*
 * Turns what is done in a control's settings popup into writes to one mapping entry. Functions,
 * modes and clicks are written at once; typed text waits in m_pending until the m_pause timer
 * fires or storePendingText is called sooner. For a shortcut, startRecording hands callbacks to
 * the keyboard listener, and the recorded keys come back through them to the mapping. Signals tell
 * the popup what changed.
 */
#include "ui/settings/VXMouseSettingController.h"

#include "engine/VXKeyBoardCombination.h"
#include "engine/VXKeyBoardListener.h"
#include "model/VXActionKeys.h"
#include "model/VXKeyFlags.h"
#include "store/VXMouseKeyModel.h"
#include "ui/services/VXMappingService.h"
#include "ui/services/VXRelauncher.h"
#include "util/VXAccessTexts.h"

#include <QCoreApplication>

#include <utility>

VXMouseSettingController::VXMouseSettingController(const std::shared_ptr<VXMouseKeyModel> &entry, quint16 mouseType,
                                                   const VXScreenServices &services, QObject *parent)
    : QObject(parent), m_entry(entry), m_mouseType(mouseType), m_services(services)
{
    setObjectName(QStringLiteral("mouseSettingController"));
    m_pause.setSingleShot(true);
    m_pause.setInterval(kTextPause);
    connect(&m_pause, &QTimer::timeout, this, &VXMouseSettingController::storePendingText);
    // Once the event loop ends the timer can no longer fire, so text typed just before quitting is
    // stored here.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &VXMouseSettingController::storePendingText);
}

VXMouseSettingController::~VXMouseSettingController()
{
    // Closing the popup within the typing pause must not lose the text.
    storePendingText();
    if (m_recorder) {
        // The popup holding this controller is going: nothing of it may hear the pause.
        disconnect(m_recorder, nullptr, this, nullptr);
        // The listener outlives this controller, so the callback set by startRecording is taken
        // back; a controller that never recorded leaves the listener alone.
        m_recorder->setUnrecordableCallBack(nullptr);
        m_recorder->pauseKeyBoardListener();
    }
}

// Gives an empty string when there is no entry or the entry has no combination.
QString VXMouseSettingController::combinationText(const std::shared_ptr<VXMouseKeyModel> &entry)
{
    const auto combination = entry ? entry->combination() : nullptr;
    return combination ? VXKeyBoardCombination::combinationWithFlags(static_cast<quint64>(combination->flags()),
                                                                     static_cast<quint16>(combination->keyCode()))
                       : QString();
}

void VXMouseSettingController::chooseAction(const QString &actionKey)
{
    // The field being typed in goes with the function it belonged to.
    storePendingText();
    m_services.mapping->setActionKey(m_entry, actionKey);
    Q_EMIT actionChanged();
    // A running recording belongs to the shortcut function, so choosing any other function ends
    // it.
    if (actionKey != QLatin1String(kActionKeyBoardCombination))
        stopRecording();
}

void VXMouseSettingController::chooseShotMode(const QString &shotMode)
{
    m_services.mapping->setShotMode(m_entry, shotMode);
}

void VXMouseSettingController::chooseSaveMode(const QString &saveMode)
{
    m_services.mapping->setSaveMode(m_entry, saveMode);
}

void VXMouseSettingController::chooseClick(const QString &clickKey)
{
    m_services.mapping->setChickActionKey(m_entry, clickKey);
    // The label beside the mouse picture names the click.
    Q_EMIT actionChanged();
}

void VXMouseSettingController::editText(Field field, const QString &text)
{
    // One text is kept per field, the latest; each edit restarts the pause, so steady typing is
    // written once, after it stops.
    m_pending[field] = text;
    m_pause.start();
}

void VXMouseSettingController::choosePath(bool isOpenFile, const QString &path)
{
    // A chosen path replaces text still waiting for the same field, which would otherwise be
    // written later and overwrite the path. Text waiting for another field keeps the timer
    // running.
    m_pending.erase(isOpenFile ? Field::File : Field::Folder);
    if (m_pending.empty())
        m_pause.stop();
    store(isOpenFile ? Field::File : Field::Folder, path);
}

void VXMouseSettingController::storePendingText()
{
    m_pause.stop();
    // Taken first: a store that reenters (a signal's slot typing more) starts a new round.
    const auto pending = std::exchange(m_pending, {});
    for (const auto &[field, text] : pending)
        store(field, text);
}

void VXMouseSettingController::store(Field field, const QString &text)
{
    const auto textField = field == Field::File ? VXMouseKeyWriter::TextField::File
        : field == Field::Folder                ? VXMouseKeyWriter::TextField::Folder
                                                : VXMouseKeyWriter::TextField::Url;
    // The disk's flushes happen off this thread; the popup may be gone when they are done.
    QPointer<VXMouseSettingController> self(this);
    // The callback holds its own copy of the text, so the signal names what was stored even if the
    // field has been edited since.
    m_services.mapping->storeText(m_entry, textField, text, [self, text](bool ok) {
        if (ok && self)
            Q_EMIT self->detailTextStored(text);
    });
}

void VXMouseSettingController::startRecording()
{
    VXKeyBoardListener *listener = m_services.keyBoardListener;
    if (!listener)
        return;
    // Connected once per listener: recording again with the same one must not add a second
    // connection.
    if (m_recorder != listener) {
        // However the recording ends (recorded, cancelled, the user left), the field hears it.
        connect(listener, &VXKeyBoardListener::listeningChanged, this, [this](bool listening) {
            if (!listening)
                setRecording(false);
        });
    }
    m_recorder = listener;
    QPointer<VXMouseSettingController> self(this);
    QPointer<VXKeyBoardListener> recorder(listener);
    // Copied out of the members, so the failure callback below does not depend on this controller
    // still existing.
    VXRelauncher *relauncher = m_services.relauncher;
    const quint16 mouseType = m_mouseType;
    listener->setUnrecordableCallBack([self] {
        if (self && self->m_recording)
            self->setRecording(true, VXText::keyCannotBeRecorded());
    });
    listener->startKeyBoardListenerCallBack(
        [self, recorder](quint64 flags, quint16 keyCode) {
            // The listener is paused even when the controller is gone, so that it does not go on
            // recording for nobody.
            if (recorder)
                recorder->pauseKeyBoardListener();
            if (!self)
                return;
            // Escape on its own cancels: the stored shortcut stays.
            constexpr quint64 held = VXFlagShift | VXFlagControl | VXFlagOption | VXFlagCommand;
            // Only these four modifiers count: Escape with Shift held is recorded as a shortcut,
            // Escape with none of them cancels.
            if (keyCode == VXKeyEscape && !(flags & held)) {
                self->setRecording(false);
                return;
            }
            self->m_services.mapping->setCombination(self->m_entry, flags, keyCode);
            Q_EMIT self->combinationRecorded(VXKeyBoardCombination::combinationWithFlags(flags, keyCode));
            self->setRecording(false);
        },
        [relauncher, mouseType] {
            // No way to take the keyboard: a permission granted meanwhile only takes effect
            // in a new process, which reopens this popup.
            if (relauncher)
                relauncher->relaunchForMouseType(mouseType);
        });
    // Starting may fail, so the state follows what the listener reports rather than the request.
    if (listener->isListening())
        setRecording(true);
}

void VXMouseSettingController::setRecording(bool recording, const QString &notice)
{
    // The end of a recording can arrive both from listeningChanged and from the key callback; the
    // second finds nothing changed and sends no signal. A new notice during a recording does send
    // recordingChanged(true) again, so the field can show it.
    if (m_recording == recording && m_notice == notice)
        return;
    m_recording = recording;
    m_notice = recording ? notice : QString();
    Q_EMIT recordingChanged(recording);
}

void VXMouseSettingController::stopRecording()
{
    // Prefers the listener this controller started, and falls back to the one in the services when
    // none was.
    if (VXKeyBoardListener *listener = m_recorder ? m_recorder.data() : m_services.keyBoardListener)
        listener->pauseKeyBoardListener();
}
