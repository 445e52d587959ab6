/*
 * Fills two separate registries, one for popup views and one for table cells. Each add call
 * receives nothing but the class as a template argument, so the class's header has to be included
 * here. A new kit view or cell needs both its include above and its line in the matching group
 * below.
 */
#include "ui/services/VXViewClasses.h"

#include "ui/kit/cells/VXCenterTitleCV.h"
#include "ui/kit/cells/VXHeadlineCV.h"
#include "ui/kit/cells/VXOpenButtonCV.h"
#include "ui/kit/cells/VXPopUpBackCV.h"
#include "ui/kit/cells/VXPopUpContentCV.h"
#include "ui/kit/cells/VXPopUpDetailCV.h"
#include "ui/kit/cells/VXPopUpFailTipsCV.h"
#include "ui/kit/cells/VXPopUpHelpCV.h"
#include "ui/kit/cells/VXPopUpOneBtnCV.h"
#include "ui/kit/cells/VXPopUpSecureTFCV.h"
#include "ui/kit/cells/VXPopUpTFCV.h"
#include "ui/kit/cells/VXPopUpTitleCV.h"
#include "ui/kit/cells/VXPopUpTwoBtnCV.h"
#include "ui/kit/cells/VXSpaceCV.h"
#include "ui/kit/cells/VXSplitlineCV.h"
#include "ui/kit/cells/VXShortcutFieldCV.h"
#include "ui/kit/cells/VXTextFieldCV.h"
#include "ui/kit/cells/VXUserHeaderCV.h"
#include "ui/kit/cells/VXUserModifyPwdCV.h"
#include "ui/kit/popup/VXPopUpManager.h"
#include "ui/kit/table/VXTableView.h"
#include "ui/kit/popup/VXPopUpResultView.h"
#include "ui/kit/views/VXTitleContentTwoBtnView.h"

void VXRegisterViewClasses()
{
    // A plain flag without a lock guards the whole list, so calls are expected from one thread.
    static bool done = false;
    if (done)
        return;
    // Set before the registrations, so a call that came back in from one of them would return at
    // once instead of adding the entries again.
    done = true;
    VXPopUpViewRegistry::add<VXTitleContentTwoBtnView>();
    VXPopUpViewRegistry::add<VXPopUpResultView>();

    // Rows of tables go to the cell registry, including those whose names begin with VXPopUp.
    VXTableCellRegistry::add<VXSpaceCV>();
    VXTableCellRegistry::add<VXSplitlineCV>();
    VXTableCellRegistry::add<VXHeadlineCV>();
    VXTableCellRegistry::add<VXCenterTitleCV>();
    VXTableCellRegistry::add<VXTextFieldCV>();
    VXTableCellRegistry::add<VXShortcutFieldCV>();
    VXTableCellRegistry::add<VXOpenButtonCV>();
    VXTableCellRegistry::add<VXPopUpTitleCV>();
    VXTableCellRegistry::add<VXPopUpContentCV>();
    VXTableCellRegistry::add<VXPopUpOneBtnCV>();
    VXTableCellRegistry::add<VXPopUpTwoBtnCV>();
    VXTableCellRegistry::add<VXPopUpTFCV>();
    VXTableCellRegistry::add<VXPopUpSecureTFCV>();
    VXTableCellRegistry::add<VXPopUpFailTipsCV>();
    VXTableCellRegistry::add<VXPopUpHelpCV>();
    VXTableCellRegistry::add<VXPopUpBackCV>();
    VXTableCellRegistry::add<VXPopUpDetailCV>();
    VXTableCellRegistry::add<VXUserHeaderCV>();
    VXTableCellRegistry::add<VXUserModifyPwdCV>();
}
