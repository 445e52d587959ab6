// What the command line reads from its user: shortcut texts ("ctrl+shift+t"), control names,
// function names, clicks and screenshot modes. A shortcut that is read must print (as `show`
// does) to a text that reads back to the same keys.
#include "FuzzSupport.h"
#include "cli/VXCliControls.h"
#include "cli/VXCliShortcut.h"
#include "engine/VXKeyBoardCombination.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vxfuzz::setUp();
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    quint64 flags = 0;
    quint16 keyCode = 0;
    QString problem;
    if (VXCliParseShortcut(text, &flags, &keyCode, &problem)) {
        const QString shown = VXKeyBoardCombination::combinationWithFlags(flags, keyCode);
        vxfuzz::check(!shown.isEmpty(), "a shortcut that is read shows as none");
        quint64 flagsAgain = 0;
        quint16 keyCodeAgain = 0;
        vxfuzz::check(VXCliParseShortcut(shown, &flagsAgain, &keyCodeAgain, &problem), "a shown shortcut is refused");
        vxfuzz::check(flagsAgain == flags && keyCodeAgain == keyCode, "a shown shortcut reads as other keys");
    } else {
        vxfuzz::check(!problem.isEmpty(), "a refused shortcut must say why");
    }

    if (const auto usage = VXCliControlUsage(text)) {
        vxfuzz::check(VXCliControlUsage(VXCliControlName(*usage)) == usage, "a control's name names another");
        for (const QString &function : VXCliAllowedFunctions(*usage))
            (void)VXCliValueKindOf(VXCliFunctionKey(*usage, function));
        (void)VXCliFunctionKey(*usage, text);
    }
    (void)VXCliClickKey(text);
    QString shotMode;
    QString saveMode;
    (void)VXCliScreenShotKeys(text, &shotMode, &saveMode);
    return 0;
}
