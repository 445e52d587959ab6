#pragma once
// Application icons by the desktop entry's Icon value: an absolute path, or a name looked up in
// the icon theme (then in the pixmaps folders). Each icon is made once per name, size and scale
// and only when a row that shows it is painted, so a list of hundreds of applications costs
// the visible rows only. A missing icon gives the neutral placeholder.
#include <QPixmap>
#include <QString>

namespace VXAppIcons {

// The icon at size × size points for the scale; the placeholder when there is none.
QPixmap pixmap(const QString &icon, int size, qreal devicePixelRatio);
// Whether the value names an icon that can be found (the placeholder stands in otherwise).
bool exists(const QString &icon);
QPixmap placeholder(int size, qreal devicePixelRatio);
// Forgets every icon made (the theme or the folders changed; tests).
void clear();

} // namespace VXAppIcons
