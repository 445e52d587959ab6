#pragma once
// The command line's frame: the command table, exit statuses, output streams and the small
// argument reader every command uses.
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QTextStream>

#include <functional>

enum VXCliStatus : int {
    VXCliSuccess = 0,
    VXCliFailed = 1, // the operation failed; nothing was changed
    VXCliUsage = 2,  // the command line was wrong; its usage was printed
};

struct VXCliCommand {
    const char *name;
    const char *synopsis; // after the program's name
    const char *summary;
    // Further lines of the command's usage (what its arguments accept); may be empty.
    std::function<QString()> details;
    std::function<int(const QStringList &arguments)> run;
};

// Every command, in the order the overall usage lists them.
const QList<VXCliCommand> &VXCliCommands();
const VXCliCommand *VXCliFindCommand(const QString &name);

QTextStream &VXCliOut();
QTextStream &VXCliErr();

// Prints the problem and the command's usage to standard error; returns VXCliUsage.
int VXCliUsageError(const QString &command, const QString &problem);
// Prints "vexlo-ctl: <command>: <message>" to standard error; returns VXCliFailed.
int VXCliFailure(const QString &command, const QString &message);
void VXCliPrintUsage(QTextStream &out, const VXCliCommand &command);
void VXCliPrintOverallUsage(QTextStream &out);

// The arguments of one command: options with a value ("--app NAME" or "--app=NAME"), flags
// ("--json") and the positional rest. "--" ends the options; "-" is positional.
struct VXCliArguments {
    QStringList positional;
    QHash<QString, QString> values;
    QSet<QString> flags;
};
bool VXCliParseArguments(const QStringList &arguments, const QStringList &valueOptions, const QStringList &flagOptions,
                         VXCliArguments *parsed, QString *problem);

// What a command accepts.
struct VXCliSyntax {
    QStringList valueOptions = {};
    QStringList flagOptions = {};
    qsizetype minPositional = 0;
    qsizetype maxPositional = 0;
    const char *missing = ""; // the problem when there are fewer positional arguments
};
// Reads a command's arguments. On a usage error prints it with the command's usage, sets
// *status to VXCliUsage and returns false.
bool VXCliRead(const QString &command, const QStringList &arguments, const VXCliSyntax &syntax,
               VXCliArguments *parsed, int *status);

// The command implementations (one file per command or group).
// Why the settings database cannot take a change now ("" when it can): other programs held
// it locked for too long, or it could not be opened (the store then lives in memory).
QString VXCliStoreProblem();

int VXCliShow(const QStringList &arguments);
int VXCliSet(const QStringList &arguments);
int VXCliFunctions(const QStringList &arguments);
int VXCliReset(const QStringList &arguments);
int VXCliApps(const QStringList &arguments);
int VXCliExport(const QStringList &arguments);
int VXCliImport(const QStringList &arguments);
int VXCliDevicesCommand(const QStringList &arguments);
int VXCliPair(const QStringList &arguments);
int VXCliDoctor(const QStringList &arguments);
QString VXCliSetDetails();
QString VXCliFunctionsDetails();
