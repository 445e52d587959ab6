#pragma once
// The names the command line gives the five controls, and how it reads a function and its
// value for one of them: an action key or its English display text, compared without regard
// to case, blanks or the width of characters ("volume-" finds "Volume－").
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct VXCliControl {
    const char *name; // middle, side-up, side-down, wheel, side-wheel
    quint16 usage;
};
const QList<VXCliControl> &VXCliControlList();
// A control by its name or its usage number; none for anything else.
std::optional<quint16> VXCliControlUsage(const QString &text);
QString VXCliControlName(quint16 usage);
// The control's display text in the session's language.
QString VXCliControlDisplayName(quint16 usage);

// The functions a control may be given, in the settings list's order.
QStringList VXCliAllowedFunctions(quint16 usage);
// The action key a FUNCTION argument names for the control; null when it names none of the
// allowed ones.
QString VXCliFunctionKey(quint16 usage, const QString &text);

// What a function takes as VALUE.
enum class VXCliValueKind { None, Address, File, Folder, Click, ScreenShot, Shortcut };
VXCliValueKind VXCliValueKindOf(const QString &actionKey);

// The click key a VALUE names (a click key, its English text, or left/double/triple/right).
QString VXCliClickKey(const QString &text);
// The screenshot keys a VALUE names: one or two words separated by commas, each a shot mode
// (kScreenCapture…Key, its English text, full/window/area) or a save mode (file/clipboard).
// False when a word names neither or a kind is named twice.
bool VXCliScreenShotKeys(const QString &text, QString *shotMode, QString *saveMode);

// Text compared loosely: compatibility forms folded, blanks collapsed, case folded.
QString VXCliLoose(const QString &text);
