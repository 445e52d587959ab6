#pragma once
// The shortcut field of a form: shows the stored shortcut only (typing never changes it) and,
// while the recorder listens, "Press the keys…" in the accent colour, with a notice in front
// when a key cannot be recorded. A click, Enter or Space asks to record again (its event with
// "record"); Escape while recording asks to cancel (its event with "cancel"). Tab passes
// through without starting a recording.
#include "ui/kit/cells/VXTextFieldCV.h"

class VXShortcutFieldCVModel : public VXTextFieldCVModel
{
    Q_OBJECT
    Q_PROPERTY(bool recording READ recording WRITE setRecording)
    Q_PROPERTY(QString notice READ notice WRITE setNotice)
    VX_MODEL_FIELD(bool, recording, setRecording)
    VX_MODEL_FIELD(QString, notice, setNotice)
public:
    static QSharedPointer<VXShortcutFieldCVModel> storedText(const QString &storedText, const QString &placeholder,
                                                             const QString &eventName);
};

class VXShortcutFieldCV : public VXTextFieldCV
{
    Q_OBJECT
public:
    static inline const QString kRecord = QStringLiteral("record");
    static inline const QString kCancel = QStringLiteral("cancel");

    using VXTextFieldCV::VXTextFieldCV;
    void setupConfig() override;
    void setViewModel(const QSharedPointer<QObject> &model) override;
    bool isRecording() const { return m_recording; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void send(const QString &what);
    bool m_recording = false;
};
