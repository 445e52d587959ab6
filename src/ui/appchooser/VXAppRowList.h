#pragma once
// A list of application rows of any length: only the rows that fit are widgets, bound again
// as the list scrolls (so a few hundred applications cost a dozen rows and the icons of the
// visible ones). The arrow keys, Page Up/Down, Home and End move the current row, Return and
// Enter choose it; the wheel and the scroll bar scroll.
#include "ui/appchooser/VXAppRowButton.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QScrollBar;

class VXAppRowList : public QWidget
{
    Q_OBJECT
public:
    explicit VXAppRowList(QWidget *parent = nullptr);

    void setItems(const QList<VXAppRowItem> &items);
    const QList<VXAppRowItem> &items() const { return m_items; }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    int firstShown() const;
    // The widget of a row when it is shown now, else null.
    VXAppRowButton *rowFor(int index) const;
    QList<VXAppRowButton *> shownRows() const;
    QScrollBar *scrollBar() const { return m_scroll; }
    // Moves the current row by delta (clamped); true when there is one.
    bool moveCurrent(int delta);
    // Chooses the current row (activated).
    void activateCurrent();

Q_SIGNALS:
    void activated(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void relayout();
    void bind();
    int visibleCount() const;

    QList<VXAppRowItem> m_items;
    QList<QPointer<VXAppRowButton>> m_rows;
    QScrollBar *m_scroll = nullptr;
    int m_current = -1;
    int m_wheelRest = 0;
};
