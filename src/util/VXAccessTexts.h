#pragma once
// Texts for keyboard and screen-reader use (names of controls that show no text, the shortcut
// field's states), in both languages, beside the numbered table of VXTexts.h. Each follows the
// language in force.
#include <QString>

namespace VXText {

// "Upper side button", "Middle scroll wheel"…; empty for a usage without a control.
QString controlName(quint16 usage);
// A spot on the mouse picture as a screen reader reads it: "Upper side button: Open folders".
QString controlSpotName(quint16 usage, const QString &function);

QString closePopUp();
QString goBack();
QString chooseFile();
QString chooseFolder();
QString popUpCover();

// The shortcut field while it waits for a shortcut.
QString pressTheKeys();
// A key that no shortcut can hold was pressed while recording.
QString keyCannotBeRecorded();

} // namespace VXText
