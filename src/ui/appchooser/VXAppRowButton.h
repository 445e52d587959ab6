#pragma once
// One row of the application lists: the icon, the name (elided at the end, whole characters
// only) and, right-aligned, a short grey mark ("Not installed here", "Running"). Selected rows
// show the accent colour, the row under the pointer or with the focus a soft grey.
#include "ui/kit/controls/VXAccessible.h"

#include <QAbstractButton>

struct VXAppRowItem {
    QString key;    // what choosing the row means (a record name, or an action's name)
    QString title;  // what the row reads
    QString icon;   // Icon value of a desktop entry; empty: the placeholder
    QString mark;   // the grey mark on the right; may be empty
    bool selected = false;
    bool showIcon = true;
};

class VXAppRowButton : public QAbstractButton, public VXAccessibleControl
{
    Q_OBJECT
public:
    // A list item for screen readers, chosen when selected; its list takes the keys.
    QAccessible::Role vxAccessibleRole() const override { return QAccessible::ListItem; }
    QString vxAccessibleText() const override { return text(); }
    std::optional<bool> vxAccessibleChecked() const override { return m_item.selected; }
    void vxAccessibleActivate() override { click(); }

    explicit VXAppRowButton(QWidget *parent = nullptr);

    void setItem(const VXAppRowItem &item);
    const VXAppRowItem &item() const { return m_item; }
    // The row shown as current by the keyboard (a list moves it with the arrow keys).
    void setCurrent(bool current);
    bool isCurrent() const { return m_current; }

    // What the title is cut to, for the width the row has now.
    QString shownTitle() const;
    QSize sizeHint() const override;

    static constexpr int kHeight = 40;
    static constexpr int kIconSize = 24;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRect titleRect() const;
    VXAppRowItem m_item;
    bool m_current = false;
    bool m_hover = false;
};
