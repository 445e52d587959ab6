/*
 * Reads and changes a widget's position and size one part at a time, taking the other part from
 * its current geometry; a null view reads as a default value and makes the setters do nothing.
 */
#include "ui/kit/style/VXViewExt.h"

#include <QWidget>

#include <cmath>

namespace VXViewExt {

int x(const QWidget *v) { return v ? v->x() : 0; }
void setX(QWidget *v, int x) { if (v) v->move(x, v->y()); }
int y(const QWidget *v) { return v ? v->y() : 0; }
void setY(QWidget *v, int y) { if (v) v->move(v->x(), y); }
int width(const QWidget *v) { return v ? v->width() : 0; }
void setWidth(QWidget *v, int width) { if (v) v->resize(width, v->height()); }
int height(const QWidget *v) { return v ? v->height() : 0; }
void setHeight(QWidget *v, int height) { if (v) v->resize(v->width(), height); }
QSize size(const QWidget *v) { return v ? v->size() : QSize(); }
void setSize(QWidget *v, const QSize &size) { if (v) v->resize(size); }
QPoint origin(const QWidget *v) { return v ? v->pos() : QPoint(); }
void setOrigin(QWidget *v, const QPoint &origin) { if (v) v->move(origin); }
double centerX(const QWidget *v) { return v ? v->x() + v->width() / 2.0 : 0; }
// Set the width before centring, because only x is stored: centre 100 at width 25 gives 87.5,
// rounded to 88, and centerX() then reads 100.5.
void setCenterX(QWidget *v, double centerX) { if (v) setX(v, int(std::lround(centerX - v->width() / 2.0))); }
double centerY(const QWidget *v) { return v ? v->y() + v->height() / 2.0 : 0; }
void setCenterY(QWidget *v, double centerY) { if (v) setY(v, int(std::lround(centerY - v->height() / 2.0))); }

} // namespace VXViewExt
