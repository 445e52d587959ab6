/*
 * Connects a table of function rows with the option models behind it. The models hold the hover
 * and selection flags; the functions change a flag first and then refresh the table, or just one
 * cell, to show it. At most one option should be selected, because scrollToSelected stops at the
 * first it finds.
 */
#include "ui/settings/VXOptionListEvents.h"

#include "ui/kit/table/VXTableRowView.h"
#include "ui/kit/table/VXTableView.h"

namespace VXOptionListEvents {

void listen(VXTableView *list, std::function<void(const QSharedPointer<VXMouseOptionCVModel> &)> chosen)
{
    // Makes the listener for entering (event 0) or leaving (event 1). Only the cell under the
    // pointer is refreshed, without reloading the list.
    auto hover = [list](bool entered) {
        return [list, entered](int row, const QSharedPointer<QObject> &m) {
            auto option = VXModelAs<VXMouseOptionCVModel>(m);
            if (!option)
                return;
            option->setIsMouseEntered(entered);
            if (VXTableCellView *cell = list->cellAt(row))
                cell->setViewModel(option);
        };
    };
    list->addRowViewEventListenerWithName(0, hover(true));
    list->addRowViewEventListenerWithName(1, hover(false));
    // The name must match the event the option rows are created with.
    list->addCellViewEventListenerWithName(QStringLiteral("kMainOptionSelectedEvent"),
        [chosen = std::move(chosen)](int, const QSharedPointer<QObject> &m, const QVariant &) {
            if (auto option = VXModelAs<VXMouseOptionCVModel>(m); option && chosen)
                chosen(option);
        });
}

void select(VXTableView *list, const QList<QSharedPointer<VXMouseOptionCVModel>> &options,
            const QSharedPointer<VXMouseOptionCVModel> &option)
{
    for (const auto &o : options)
        o->setIsSelected(false);
    option->setIsSelected(true);
    list->reloadData();
}

QSharedPointer<VXMouseOptionCVModel> showCurrent(VXTableView *list,
                                                 const QHash<QString, QSharedPointer<VXMouseOptionCVModel>> &options,
                                                 const QString &actionKey)
{
    // An unknown key gives null, which callers must expect; the list is still reloaded.
    const auto current = options.value(actionKey);
    if (current)
        current->setIsSelected(true);
    list->reloadData();
    scrollToSelected(list);
    return current;
}

void scrollToSelected(VXTableView *list)
{
    for (int i = 0; i < list->numberOfRows(); ++i) {
        // Rows of another kind become null and are passed over.
        auto option = VXModelAs<VXMouseOptionCVModel>(list->data_Source().at(i));
        if (option && option->isSelected()) {
            if (VXTableRowView *row = list->rowViewAt(i))
                list->ensureWidgetVisible(row, 0, 0);
            return;
        }
    }
}

} // namespace VXOptionListEvents
