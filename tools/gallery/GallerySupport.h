#pragma once
// What every page of the gallery shares: the output folder, the language being rendered,
// saving a widget at scale 1 and 2, captions, and letting animations run.
#include <QString>

class QLabel;
class QWidget;

namespace gallery {

// Runs the event loop for ms milliseconds so that animations and timers finish.
void spin(int ms);
// Writes <out>/<name>_<lang>@1x.png and @2x.png.
void save(QWidget *w, const QString &name);
QLabel *caption(QWidget *parent, const QString &text, int x, int y);
// Sizes, paints and shows the host like the main screen (1000 × 700, the mouse picture), so
// popups are seen where they appear.
void showAsMainScreen(QWidget *host);

QString outputFolder();
// "en" or "cn".
QString language();
void setOutput(const QString &folder);
void setLanguage(const QString &lang);
int written();

} // namespace gallery
