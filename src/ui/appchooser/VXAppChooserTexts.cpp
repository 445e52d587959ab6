/*
 * Supplies the chooser's texts, choosing the language anew at each call, so a text fetched after a
 * language change is in the new language. Texts already handed to a widget stay as they are.
 */
#include "ui/appchooser/VXAppChooserTexts.h"

#include "ui/kit/style/VXFont.h"
#include "util/VXTexts.h"

#include <QFontMetrics>

namespace {
QString pick(const char *english, const char *chinese)
{
    return VXIsEnglish() ? QString::fromUtf8(english) : QString::fromUtf8(chinese);
}
} // namespace

namespace VXAppChooserText {

QString allApplications() { return pick("All applications", "所有应用程序"); }
QString addAnApplication() { return pick("Add an application…", "添加应用程序…"); }
QString addApplicationTitle() { return pick("Add an application", "添加应用程序"); }
QString removeThisApplicationsMapping() { return pick("Remove this application's mapping", "移除此应用程序的设置"); }
QString removeMappingQuestion(const QString &app)
{
    // Both languages need the %1, since arg() is applied to whichever text was picked.
    return pick("The settings of %1 are removed; the settings of all applications then apply to it.",
                "将移除 %1 的设置，此后它使用所有应用程序的设置。")
        .arg(app);
}
QString remove() { return pick("Remove", "移除"); }
QString notInstalledHere() { return pick("Not installed here", "未在此电脑上安装"); }
QString running() { return pick("Running", "运行中"); }
QString searchApplications() { return pick("Search applications", "搜索应用程序"); }
QString noApplicationFound() { return pick("No application found", "未找到应用程序"); }
QString loadingApplications() { return pick("Loading applications…", "正在载入应用程序…"); }
QString resetWhichQuestion(const QString &app)
{
    // Adjacent literals join into one argument; the comma after the English part separates the two
    // languages.
    return pick("Reset %1 only, or all applications? All applications also removes the settings of single "
                "applications.",
                "仅恢复 %1 的默认设置，还是恢复所有应用程序？后者也会移除单个应用程序的设置。")
        .arg(app);
}
QString nameInText(const QString &app)
{
    // A name of any length must leave the question room in the fixed-size popup.
    constexpr int kRoom = 180;
    // The room is measured in pixels of this font, not in characters, so wide letters are cut
    // sooner. A name that fits comes back unchanged; a longer one ends in an ellipsis within the
    // 180.
    return QFontMetrics(VXFont::STHeitiSCLight(14)).elidedText(app, Qt::ElideRight, kRoom);
}
QString thisApplication() { return pick("This application", "此应用程序"); }
QString chooserAccessibleName() { return pick("Application whose settings are shown", "显示其设置的应用程序"); }
QString appListAccessibleName() { return pick("Applications", "应用程序"); }
QString addFailed() { return pick("The application could not be added.", "无法添加应用程序。"); }

} // namespace VXAppChooserText
