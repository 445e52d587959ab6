/*
 * Holds the mappings and the selected record name, and derives the list rows and the add popup's
 * candidates from them. setMappings() and select() keep one rule: the selection is either all
 * applications or a name among the mappings. No signals are sent; the return values tell the
 * caller what happened.
 */
#include "ui/appchooser/VXAppChooserModel.h"

#include "model/VXActionKeys.h"
#include "ui/appchooser/VXAppChooserTexts.h"


#include <algorithm>

const QString VXAppChooserModel::kAddKey = QStringLiteral(" add");
const QString VXAppChooserModel::kRemoveKey = QStringLiteral(" remove");

namespace {
const QString kAll = QString::fromLatin1(kAppNameAllKey);

// Folded for searching: compatibility forms (full-width letters), accents and case aside.
QString folded(const QString &text)
{
    // Decomposition splits an accented letter into base and mark, and the loop drops the mark:
    // "Café" becomes "Cafe" plus an accent, then "Cafe", and case folding gives "cafe".
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out.toCaseFolded();
}
} // namespace

VXAppChooserModel::VXAppChooserModel() : m_selected(kAll) {}

bool VXAppChooserModel::setMappings(const QList<VXAppMapping> &mappings)
{
    // Stored before the check, because mappedNames() reads m_mappings.
    m_mappings = mappings;
    if (isAllSelected() || mappedNames().contains(m_selected))
        return false;
    m_selected = kAll;
    return true;
}

bool VXAppChooserModel::isAllSelected() const
{
    return m_selected == kAll;
}

bool VXAppChooserModel::select(const QString &appName)
{
    // All applications can be selected even with no mappings; a refused name leaves the selection
    // as it was.
    if (appName != kAll && !mappedNames().contains(appName))
        return false;
    m_selected = appName;
    return true;
}

VXAppMapping VXAppChooserModel::current() const
{
    for (const VXAppMapping &m : m_mappings)
        if (m.appName == m_selected)
            return m;
    // Reached when no mapping carries the selected name, as with all applications, so the caller
    // gets a usable entry even from an empty list.
    VXAppMapping all;
    all.appName = kAll;
    all.displayName = VXAppChooserText::allApplications();
    all.installed = true;
    return all;
}

QList<VXAppRowItem> VXAppChooserModel::listRows() const
{
    QList<VXAppRowItem> rows;
    VXAppRowItem all;
    all.key = kAll;
    all.title = VXAppChooserText::allApplications();
    all.selected = isAllSelected();
    all.showIcon = false;
    rows << all;
    for (const VXAppMapping &m : m_mappings) {
        VXAppRowItem row;
        row.key = m.appName;
        row.title = m.displayName;
        row.icon = m.icon;
        row.mark = m.installed ? QString() : VXAppChooserText::notInstalledHere();
        row.selected = m.appName == m_selected;
        rows << row;
    }
    return rows;
}

QSet<QString> VXAppChooserModel::mappedNames() const
{
    QSet<QString> names;
    for (const VXAppMapping &m : m_mappings)
        names.insert(m.appName);
    return names;
}

QList<VXAppIdentity> VXAppChooserModel::candidates(const QList<VXAppIdentity> &installed, const QSet<QString> &running,
                                                   const QSet<QString> &mapped, const QString &search)
{
    const QString needle = folded(search.trimmed());
    QList<VXAppIdentity> out;
    for (const VXAppIdentity &app : installed) {
        if (!app.isValid() || mapped.contains(app.recordName))
            continue;
        // An empty or blank search keeps every unmapped application; otherwise a match in either
        // the name or the id is enough.
        if (!needle.isEmpty() && !folded(app.displayName).contains(needle) && !folded(app.recordName).contains(needle))
            continue;
        out << app;
    }
    const QCollator collator = VXAppMappings::nameCollator();
    std::stable_sort(out.begin(), out.end(), [&](const VXAppIdentity &a, const VXAppIdentity &b) {
        const bool ra = running.contains(a.recordName);
        const bool rb = running.contains(b.recordName);
        // Running comes before the name: with only "Beta" running, "Beta" precedes "Alpha". Equal
        // names are ordered by record name, so the result doesn't depend on the input order.
        if (ra != rb)
            return ra;
        const int c = collator.compare(a.displayName, b.displayName);
        return c != 0 ? c < 0 : a.recordName < b.recordName;
    });
    return out;
}
