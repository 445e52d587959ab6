#pragma once
// What the agent waits for, over the main screen: the missing accesses and how to grant them in
// the doctor's words, the command to run and buttons to copy it and to close the panel.
//
// Shown over a dimmed cover of its parent (a click on the cover closes it, as on the other
// popups), so the screen behind does not run through it.
//
// Widgets by object name: "inputAccessPanel" (itself), "inputAccessMissing", "inputAccessHowTo",
// "inputAccessCommand", "copyCommandBtn", "closeAccessBtn"; the cover, a sibling, is
// "inputAccessCover".
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class VXHalfRoundButton;

class VXInputAccessPanel : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 520;
    explicit VXInputAccessPanel(QWidget *parent = nullptr);
    // The cover goes with the panel.
    ~VXInputAccessPanel() override;

    // What is missing (a line each), how to grant it, and the command that does.
    void setAdvice(const QStringList &missing, const QString &howTo, const QString &command);
    // Centred in the parent, above its other children.
    void present();
    QString command() const;

Q_SIGNALS:
    // The command went to the clipboard.
    void commandCopied();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeInParent();

    QPointer<QWidget> m_cover;
    QPointer<QLabel> m_title;
    QPointer<QLabel> m_missing;
    QPointer<QLabel> m_howTo;
    QPointer<QLabel> m_commandCaption;
    QPointer<QLineEdit> m_command;
    QPointer<VXHalfRoundButton> m_copy;
    QPointer<VXHalfRoundButton> m_close;
};
