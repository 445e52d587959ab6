// vexlo-ctl: the command line of the Vexlo utility. It works on the same database, devices and
// web service as the window, through the same managers and tools.
#include "cli/VXCli.h"
#include "cloud/VXServiceURL.h"
#include "platform/linux/VXSessionBackends.h"
#include "util/VXAppVersion.h"
#include "util/VXProgramStart.h"

#include <QCoreApplication>

// Splits the command line at the first word that does not begin with "--". For `--log x export f`,
// global becomes {--log, x}, name is "export" and arguments keeps {f} for the command's run. A
// word with a single dash ends the options too and is then looked up as a command.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    VXProgramStart::setApplicationNames();

    // Options of the program come before the command; the rest belongs to the command.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    QStringList global;
    while (!arguments.isEmpty() && arguments.first().startsWith(QLatin1String("--"))) {
        const QString option = arguments.takeFirst();
        if (option == QLatin1String("--version")) {
            VXCliOut() << "vexlo-ctl " << VXAppVersion << "\n";
            return VXCliSuccess;
        }
        if (option == QLatin1String("--help")) {
            VXCliPrintOverallUsage(VXCliOut());
            return VXCliSuccess;
        }
        const bool takesValue = option == QLatin1String("--log") || option == QLatin1String(VXServiceURL::kLaunchOption);
        // The form with "=" is one word and goes to global whole, while the bare form also takes
        // the next word, whatever it looks like: `--log --help` makes "--help" the value.
        const bool withValue = option.startsWith(QLatin1String("--log=")) ||
                               option.startsWith(QLatin1String(VXServiceURL::kLaunchOption) + QLatin1Char('='));
        if (!takesValue && !withValue) {
            VXCliErr() << "vexlo-ctl: unknown option " << option << "\n";
            VXCliPrintOverallUsage(VXCliErr());
            return VXCliUsage;
        }
        global << option;
        if (takesValue) {
            if (arguments.isEmpty()) {
                VXCliErr() << "vexlo-ctl: " << option << " needs a value\n";
                VXCliPrintOverallUsage(VXCliErr());
                return VXCliUsage;
            }
            global << arguments.takeFirst();
        }
    }
    // Diagnostics that cannot be turned on are no reason to refuse the command.
    VXProgramStart::configureDiagnostics(global, "vexlo-ctl");
    QString error;
    if (!VXServiceURL::configure(QStringList{QString()} + global, &error)) {
        VXCliErr() << "vexlo-ctl: " << error << "\n";
        VXCliPrintOverallUsage(VXCliErr());
        return VXCliUsage;
    }

    if (arguments.isEmpty()) {
        VXCliErr() << "vexlo-ctl: no command given\n";
        VXCliPrintOverallUsage(VXCliErr());
        return VXCliUsage;
    }
    const QString name = arguments.takeFirst();
    if (name == QLatin1String("help")) {
        if (arguments.isEmpty()) {
            VXCliPrintOverallUsage(VXCliOut());
            return VXCliSuccess;
        }
        // An unknown name falls through to the lookup below, which fails again and reports that
        // name. arguments.first() is valid there because a bare `help` has already returned.
        if (const VXCliCommand *c = VXCliFindCommand(arguments.first())) {
            VXCliPrintUsage(VXCliOut(), *c);
            return VXCliSuccess;
        }
    }
    const VXCliCommand *command = VXCliFindCommand(name == QLatin1String("help") ? arguments.first() : name);
    if (!command) {
        VXCliErr() << "vexlo-ctl: unknown command " << (name == QLatin1String("help") ? arguments.first() : name)
                   << "\n";
        VXCliPrintOverallUsage(VXCliErr());
        return VXCliUsage;
    }
    // Found anywhere after the command, this wins over running it, so `import f --help` changes
    // nothing.
    if (arguments.contains(QLatin1String("--help"))) {
        VXCliPrintUsage(VXCliOut(), *command);
        return VXCliSuccess;
    }

    // Stands after every exit for help and usage errors, so those answers come without installing
    // the backends.
    VXInstallSessionBackends();
    const int status = command->run(arguments);
    VXCliOut().flush();
    VXCliErr().flush();
    return status;
}
