#pragma once
// What the function lists of both settings popups share: the hover look of a row and the
// choice of a row.
#include "ui/settings/VXMouseOptionCV.h"

#include <functional>

class VXTableView;

namespace VXOptionListEvents {

// Listens on the list: the pointer entering and leaving a row changes that row's look only;
// choosing a row that is not the current function calls chosen with it.
void listen(VXTableView *list, std::function<void(const QSharedPointer<VXMouseOptionCVModel> &)> chosen);
// Makes option the one selected row of the list and shows it.
void select(VXTableView *list, const QList<QSharedPointer<VXMouseOptionCVModel>> &options,
            const QSharedPointer<VXMouseOptionCVModel> &option);
// Marks the row of the current function (none when the key has no row), shows the list and
// scrolls the row into view.
QSharedPointer<VXMouseOptionCVModel> showCurrent(VXTableView *list,
                                                 const QHash<QString, QSharedPointer<VXMouseOptionCVModel>> &options,
                                                 const QString &actionKey);

// Scrolls the selected row into view (once the list is laid out in its window).
void scrollToSelected(VXTableView *list);

} // namespace VXOptionListEvents
