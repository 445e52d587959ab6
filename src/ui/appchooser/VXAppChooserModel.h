#pragma once
// What the application chooser shows, without any widget: the mappings of single applications
// with the one selected ("kAppNameAllKey", all applications, unless another is chosen), the
// rows of its list, and the applications the add popup offers for a search text.
#include "platform/VXAppIdentity.h"
#include "store/VXAppMappings.h"
#include "ui/appchooser/VXAppRowButton.h"

#include <QList>
#include <QSet>
#include <QString>

class VXAppChooserModel
{
public:
    // Keys of the list's action rows (record names never start with a blank).
    static const QString kAddKey;
    static const QString kRemoveKey;

    VXAppChooserModel();

    // The mappings of single applications as the store holds them now. A selected application
    // whose mapping went away (removed elsewhere, restore defaults) falls back to all
    // applications; returns true when the selection changed.
    bool setMappings(const QList<VXAppMapping> &mappings);
    const QList<VXAppMapping> &mappings() const { return m_mappings; }

    QString selected() const { return m_selected; }
    bool isAllSelected() const;
    // Selects all applications or an application with a mapping; false for any other name.
    bool select(const QString &appName);
    // The selected application as the chooser shows it.
    VXAppMapping current() const;

    // The chooser's list: all applications, each mapping, then adding and (with an application
    // selected) removing.
    QList<VXAppRowItem> listRows() const;

    // The installed applications the add popup offers: those without a mapping whose name or
    // id contains the search text (case, accents and width aside), running ones first, each
    // group sorted by name.
    static QList<VXAppIdentity> candidates(const QList<VXAppIdentity> &installed, const QSet<QString> &running,
                                           const QSet<QString> &mapped, const QString &search);
    QSet<QString> mappedNames() const;

private:
    QList<VXAppMapping> m_mappings;
    QString m_selected;
};
