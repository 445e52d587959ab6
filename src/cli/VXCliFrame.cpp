/*
 * Holds the command table of vexlo-ctl and what its commands share: output streams, usage and
 * error reports, and argument parsing. The table feeds both the lookup by name and the help texts.
 * A command passes its raw arguments and a syntax description to VXCliRead, which parses them and
 * checks the number of positionals; when that fails, the report is already printed and the exit
 * status set. The error helpers return the status too, so a caller can report and leave in one
 * return statement.
 */
#include "cli/VXCli.h"

#include <cstdio>

const QList<VXCliCommand> &VXCliCommands()
{
    // The order here is the order of the help listing. The list must stay static, because
    // VXCliFindCommand hands out pointers into it.
    static const QList<VXCliCommand> commands = {
        {"show", "show [--app NAME] [--json]",
         "Shows the function of each control (--json: the settings scheme document of that mapping).", {},
         &VXCliShow},
        {"set", "set CONTROL FUNCTION [VALUE] [--app NAME]", "Gives a control a function.", &VXCliSetDetails,
         &VXCliSet},
        {"functions", "functions [CONTROL]", "Lists the functions and values a control accepts.",
         &VXCliFunctionsDetails, &VXCliFunctions},
        {"reset", "reset [--app NAME]",
         "Restores the default mapping (with --app: removes that application's own mapping).", {}, &VXCliReset},
        {"apps", "apps [--json]",
         "Lists the applications that have a mapping of their own, with their names and whether each is "
         "installed here.", {}, &VXCliApps},
        {"export", "export [FILE]", "Writes the settings scheme document of every mapping to FILE (- or none: "
                                    "standard output).", {}, &VXCliExport},
        {"import", "import FILE",
         "Applies a settings scheme document (- : standard input) as a download does; on any failure nothing "
         "changes.", {}, &VXCliImport},
        {"devices", "devices [--json]", "Lists the Vexlo receivers and mice connected now.", {},
         &VXCliDevicesCommand},
        {"pair", "pair", "Pairs the mouse with the USB receiver.", {}, &VXCliPair},
        {"doctor", "doctor", "Checks what the remapping, pairing and sync need, and says what to do.", {},
         &VXCliDoctor},
    };
    return commands;
}

// The match is exact and case-sensitive; an unknown name gives null, which callers must test.
const VXCliCommand *VXCliFindCommand(const QString &name)
{
    for (const VXCliCommand &c : VXCliCommands())
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

QTextStream &VXCliOut()
{
    // One stream object serves all callers, so their text shares one buffer and keeps its order.
    // It may stay there until a flush or the stream's destruction at exit.
    static QTextStream out(stdout);
    return out;
}

QTextStream &VXCliErr()
{
    static QTextStream err(stderr);
    return err;
}

void VXCliPrintUsage(QTextStream &out, const VXCliCommand &command)
{
    out << "usage: vexlo-ctl " << command.synopsis << "\n  " << command.summary << "\n";
    if (command.details)
        out << command.details();
    out.flush();
}

void VXCliPrintOverallUsage(QTextStream &out)
{
    out << "usage: vexlo-ctl [--log SPEC] [--service-url URL] COMMAND [ARGUMENTS]\n"
           "       vexlo-ctl help [COMMAND] | --version\n\ncommands:\n";
    // The padding does not truncate: the synopsis of set, at 41 characters, just fits, and one
    // over 42 would push its summary out of the column.
    for (const VXCliCommand &c : VXCliCommands())
        out << "  " << QString::fromLatin1(c.synopsis).leftJustified(42) << " " << c.summary << "\n";
    out << "\nCONTROL is middle, side-up, side-down, wheel or side-wheel. Exit status: 0 done, 1 failed "
           "(nothing changed), 2 wrong command line.\n";
    out.flush();
}

int VXCliUsageError(const QString &command, const QString &problem)
{
    QTextStream &err = VXCliErr();
    err << "vexlo-ctl: " << command << ": " << problem << "\n";
    // A name missing from the table gets the problem line alone, without a synopsis.
    if (const VXCliCommand *c = VXCliFindCommand(command))
        VXCliPrintUsage(err, *c);
    err.flush();
    return VXCliUsage;
}

int VXCliFailure(const QString &command, const QString &message)
{
    QTextStream &err = VXCliErr();
    err << "vexlo-ctl: " << command << ": " << message << "\n";
    err.flush();
    return VXCliFailed;
}

// Stops at the first bad argument with *problem set; parsed may then already hold the arguments
// before it.
bool VXCliParseArguments(const QStringList &arguments, const QStringList &valueOptions, const QStringList &flagOptions,
                         VXCliArguments *parsed, QString *problem)
{
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (optionsEnded || !a.startsWith(QLatin1String("--"))) {
            // A lone "-" passes as a positional, which import and export need for the standard
            // streams; "-x" is refused unless "--" came earlier.
            if (!optionsEnded && a.startsWith(QLatin1Char('-')) && a != QLatin1String("-")) {
                *problem = QStringLiteral("unknown option %1").arg(a);
                return false;
            }
            parsed->positional.append(a);
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Only the first "=" splits, so "--app=a=b" gives the name "--app" and the value "a=b".
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? a : a.left(eq);
        if (valueOptions.contains(name)) {
            QString value;
            if (eq >= 0) {
                value = a.mid(eq + 1);
            } else if (i + 1 < arguments.size()) {
                // The next argument is taken whatever it looks like: "--app --json" makes "--json"
                // the value. The increment keeps the loop from reading it again.
                value = arguments.at(++i);
            } else {
                *problem = QStringLiteral("%1 needs a value").arg(name);
                return false;
            }
            if (value.isEmpty()) {
                *problem = QStringLiteral("%1 needs a value").arg(name);
                return false;
            }
            // A repeated option overwrites the earlier value.
            parsed->values.insert(name, value);
        } else if (flagOptions.contains(name) && eq < 0) {
            // A flag takes no value, so "--json=1" falls through to the unknown option report.
            parsed->flags.insert(name);
        } else {
            *problem = QStringLiteral("unknown option %1").arg(a);
            return false;
        }
    }
    return true;
}

// On false the caller just returns *status; on true *status is left as it was.
bool VXCliRead(const QString &command, const QStringList &arguments, const VXCliSyntax &syntax,
               VXCliArguments *parsed, int *status)
{
    QString problem;
    if (!VXCliParseArguments(arguments, syntax.valueOptions, syntax.flagOptions, parsed, &problem)) {
        *status = VXCliUsageError(command, problem);
        return false;
    }
    const qsizetype count = parsed->positional.size();
    // A syntax with required positionals must also set missing, since that text is the whole
    // message.
    if (count < syntax.minPositional) {
        *status = VXCliUsageError(command, QString::fromLatin1(syntax.missing));
        return false;
    }
    if (count > syntax.maxPositional) {
        *status = VXCliUsageError(command, syntax.maxPositional == 0
                                               ? QStringLiteral("unexpected argument %1").arg(parsed->positional.first())
                                               : QStringLiteral("too many arguments"));
        return false;
    }
    return true;
}
