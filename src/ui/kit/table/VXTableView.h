#pragma once
// A one-column form: one row per model in data_Source, each shown by the cell class named
// after the model's class (VXPopUpTwoBtnCVModel -> VXPopUpTwoBtnCV), as high as the cell
// measures. Cell events (by name) and row events (0 pointer entered, 1 left) go to the
// listeners the screen registered.
#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QSharedPointer>
#include <QVariant>

#include <functional>

class VXTableCellView;
class VXTableRowView;

class VXTableView : public QScrollArea
{
    Q_OBJECT
public:
    using CellEventBlock = std::function<void(int row, const QSharedPointer<QObject> &model, const QVariant &msg)>;
    using RowEventBlock = std::function<void(int row, const QSharedPointer<QObject> &model)>;
    // The row index of a model that is no longer in the list.
    static constexpr int kNotFound = -1;
    // The vertical scroll bar's width.
    static constexpr int kScrollBarWidth = 6;

    explicit VXTableView(QWidget *parent = nullptr);

    QList<QSharedPointer<QObject>> &data_Source() { return m_dataSource; }
    void setData_Source(const QList<QSharedPointer<QObject>> &rows) { m_dataSource = rows; }
    // Shows the rows of data_Source again (after replacing or changing it).
    void reloadData();

    bool canVerticalScroll() const { return m_canVerticalScroll; }
    void setCanVerticalScroll(bool allowed);

    void addCellViewEventListenerWithName(const QString &name, CellEventBlock block);
    void performCellViewEventWithName(const QString &name, const QVariant &msg, VXTableCellView *cellView);
    void removeAllCellViewEvent();
    void addRowViewEventListenerWithName(unsigned name, RowEventBlock block);
    void performRowViewEventWithName(unsigned name, VXTableRowView *rowView);
    void removeAllRowViewEvent();

    QString getCellNameWithId(const QObject *model) const;
    // A new cell of that name, set up; a bare cell when no such class is registered.
    VXTableCellView *createCellView(const QString &cellName);
    // The configured cell of a row: type 0 the displayed one, type 1 the measuring one.
    VXTableCellView *setupCellConfigWithTableView(int row, int type);

    int numberOfRows() const { return int(m_dataSource.size()); }
    int rowOfModel(const QSharedPointer<QObject> &model) const;
    VXTableRowView *rowViewAt(int row) const;
    VXTableCellView *cellAt(int row) const;
    qreal rowHeight(int row) const;
    int selectedRow() const { return m_selectedRow; }
    // Selects a row; a change of selection calls the row's cell's didSelect.
    void selectRow(int row);
    // Forgets the selected row (after the rows were replaced), so any row can be chosen again.
    void clearSelection() { m_selectedRow = kNotFound; }

    // Moves the keyboard focus from row to the next choosable row in the direction (1 down,
    // -1 up), scrolled into view; false when there is none that way.
    bool focusChoosableRow(int fromRow, int direction);
    // Of the choosable rows only one is reached by Tab: the focused one, else the chosen one,
    // else the first; the arrows walk the others.
    void updateRowFocus();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void measureRows();
    void layoutRows();

    QWidget *m_document = nullptr;
    QList<QSharedPointer<QObject>> m_dataSource;
    QList<QPointer<VXTableRowView>> m_rows;
    QList<qreal> m_heights;
    QHash<QString, QPointer<VXTableCellView>> m_cellViewDic;
    QHash<QString, CellEventBlock> m_cellViewEventDic;
    QHash<unsigned, RowEventBlock> m_rowViewEventDic;
    bool m_canVerticalScroll = true;
    int m_selectedRow = kNotFound;
};

// Cells by class name. Screens register their own cells (VXTableCellRegistry::add<VXMouseOptionCV>());
// the kit's cells are registered already.
namespace VXTableCellRegistry {
void add(const QString &cellClassName, std::function<VXTableCellView *()> maker);
template <typename T>
void add()
{
    add(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T; });
}
} // namespace VXTableCellRegistry
