#pragma once
// Frame shortcuts for views: each setter changes only the named part of the geometry.
#include <QPoint>
#include <QSize>

class QWidget;

namespace VXViewExt {

int x(const QWidget *v);
void setX(QWidget *v, int x);
int y(const QWidget *v);
void setY(QWidget *v, int y);
int width(const QWidget *v);
void setWidth(QWidget *v, int width);
int height(const QWidget *v);
void setHeight(QWidget *v, int height);
QSize size(const QWidget *v);
void setSize(QWidget *v, const QSize &size);
QPoint origin(const QWidget *v);
void setOrigin(QWidget *v, const QPoint &origin);
// x + width / 2; the setter puts the origin x at value - width / 2.
double centerX(const QWidget *v);
void setCenterX(QWidget *v, double centerX);
double centerY(const QWidget *v);
void setCenterY(QWidget *v, double centerY);

} // namespace VXViewExt
