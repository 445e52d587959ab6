#pragma once
// The application chooser's own texts, in the kit's two languages.
#include <QString>

namespace VXAppChooserText {

QString allApplications();               // All applications
QString addAnApplication();              // Add an application…
QString addApplicationTitle();           // the add popup's title
QString removeThisApplicationsMapping(); // Remove this application's mapping
QString removeMappingQuestion(const QString &app);
QString remove();
QString notInstalledHere();              // the mark of a record whose application is missing
QString running();                       // the mark of a running application in the add popup
QString searchApplications();            // the search field's placeholder
QString noApplicationFound();
QString loadingApplications();
QString resetWhichQuestion(const QString &app);
// An application's name cut to fit inside a question's text.
QString nameInText(const QString &app);
QString thisApplication();
QString chooserAccessibleName();         // the chooser button, for screen readers
QString appListAccessibleName();
QString addFailed();

} // namespace VXAppChooserText
