/*
 * Turns the plain text field into a display of a stored shortcut that reports requests instead of
 * edits. setupConfig makes the field read-only and routes its events through eventFilter, which
 * sends "record" or "cancel" under the model's event name. The cell does not switch to recording
 * by itself: that state comes from the model's recording flag, read in setViewModel.
 */
#include "ui/kit/cells/VXShortcutFieldCV.h"

#include "ui/kit/cells/VXCellParts.h"
#include "ui/kit/controls/VXFlippedView.h"
#include "ui/kit/controls/VXTextField.h"
#include "ui/kit/style/VXColor.h"
#include "ui/kit/style/VXTextStyle.h"
#include "util/VXAccessTexts.h"

#include <QKeyEvent>
#include <QMouseEvent>

QSharedPointer<VXShortcutFieldCVModel> VXShortcutFieldCVModel::storedText(const QString &storedText,
                                                                          const QString &placeholder,
                                                                          const QString &eventName)
{
    auto m = QSharedPointer<VXShortcutFieldCVModel>::create();
    m->setDefaultValue(storedText);
    m->setPlaceholder(placeholder);
    m->setEventName(eventName);
    return m;
}

void VXShortcutFieldCV::setupConfig()
{
    // The base must run first: it creates inputTf and sets the two callbacks that are cleared
    // below.
    VXTextFieldCV::setupConfig();
    // Only a recording changes what it shows.
    inputTf->tfFirstR = nullptr;
    inputTf->tfChange = nullptr;
    inputTf->setReadOnly(true);
    inputTf->setContextMenuPolicy(Qt::NoContextMenu);
    // Presses and keys reach eventFilter before the field handles them, which lets Enter, Space
    // and Escape be taken from it.
    inputTf->installEventFilter(this);
}

void VXShortcutFieldCV::setViewModel(const QSharedPointer<QObject> &model)
{
    // Calls the table cell's version directly, not VXTextFieldCV's, because the text and
    // placeholder shown here depend on the recording state.
    VXTableCellView::setViewModel(model);
    this->model = VXModelAs<VXTextFieldCVModel>(model);
    const auto shortcut = VXModelAs<VXShortcutFieldCVModel>(model);
    // A plain VXTextFieldCVModel has no recording flag and counts as not recording.
    m_recording = shortcut && shortcut->recording();
    // While it listens the field is empty and its placeholder asks for the keys in the accent
    // colour; otherwise it shows what is stored.
    inputTf->setText(m_recording || !this->model ? QString() : this->model->defaultValue());
    QString placeholder = this->model ? this->model->placeholder() : QString();
    VXStyledText styled = VXTextStyle::tfPlaceholder(placeholder, 0);
    if (m_recording) {
        // The notice takes the prompt's place (both do not fit); the accent says it still listens.
        placeholder = shortcut->notice().isEmpty() ? VXText::pressTheKeys() : shortcut->notice();
        styled = VXTextStyle::tfPlaceholder(placeholder, 0);
        styled.color = VXColor::appStyle_00B5CB();
    }
    VXTextStyle::applyPlaceholder(inputTf, styled);
    if (this->model)
        inputTf->setAccessibleName(this->model->placeholder());
    // The description exists only while recording. With a notice "Not allowed" it reads "Not
    // allowed. " followed by the prompt; without a notice it is the prompt alone, so the prompt is
    // not said twice.
    inputTf->setAccessibleDescription(!m_recording ? QString()
                                      : placeholder == VXText::pressTheKeys()
                                      ? placeholder
                                      : placeholder + QStringLiteral(". ") + VXText::pressTheKeys());
    contentView->setLayerBorderColor(m_recording ? VXColor::appStyle_00B5CB() : VXColor::appStyle_9E9C9D());
}

void VXShortcutFieldCV::send(const QString &what)
{
    if (model)
        performCellViewEventWithName(model->eventName(), what);
}

bool VXShortcutFieldCV::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != inputTf)
        return VXTextFieldCV::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Every click records, the one that gives it the focus too; Tab only passes by.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            send(kRecord);
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the numeric keypad carries KeypadModifier, so that one is ignored. Any other
        // modifier, as in Shift+Enter, leaves the key to the normal handling.
        if (key->modifiers() & ~Qt::KeypadModifier)
            break;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            send(kRecord);
            return true;
        case Qt::Key_Escape:
            // Escape is taken only while recording; otherwise it goes on to the base filter.
            if (!m_recording)
                break;
            send(kCancel);
            return true;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return VXTextFieldCV::eventFilter(watched, event);
}
