#pragma once
// The application chooser of the main screen (top left): the icon and name of the application
// whose mapping the screen shows, and a chevron; clicking it opens the list. Long names are
// elided at the end so that the button never grows past its maximum width.
#include <QAbstractButton>

class VXAppChooserButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit VXAppChooserButton(QWidget *parent = nullptr);

    // all: the all-applications look (a grid instead of an application's icon).
    void setApplication(const QString &title, const QString &icon, bool all, bool installed);
    void setMaximumTitleWidth(int width);
    QString shownTitle() const;
    bool isAll() const { return m_all; }
    bool isOpen() const { return m_open; }
    void setOpen(bool open);
    QSize sizeHint() const override;

    static constexpr int kHeight = 32;
    static constexpr int kIconSize = 20;
    static constexpr int kPadding = 10;
    static constexpr int kGap = 8;
    static constexpr int kChevron = 10;
    // Everything but the title: padding, icon, gaps, chevron.
    static constexpr int kFrameWidth = kPadding + kIconSize + kGap + kGap + kChevron + kPadding;

Q_SIGNALS:
    // Another application is shown (its width may differ).
    void applicationChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Focus reached by the keyboard shows the accent ring; focus a click or the start gave does not.
    bool m_keyboardFocus = false;
    QString m_icon;
    bool m_all = true;
    bool m_installed = true;
    bool m_hover = false;
    bool m_open = false;
    int m_maxTitleWidth = 240;
};
