#pragma once
// The container of the six action groups, created once.
#include "actions/VXAppActions.h"
#include "actions/VXKeyBoardActions.h"
#include "actions/VXMouseClickActions.h"
#include "actions/VXOpenActions.h"
#include "actions/VXScreenShotActions.h"
#include "actions/VXSystemActions.h"

#include <memory>

class VXActions
{
public:
    // Creates the groups in their fixed order.
    static std::unique_ptr<VXActions> initActions();

    std::unique_ptr<VXAppActions> app;
    std::unique_ptr<VXOpenActions> open;
    std::unique_ptr<VXMouseClickActions> mouse;
    std::unique_ptr<VXSystemActions> sys;
    std::unique_ptr<VXScreenShotActions> screenShot;
    std::unique_ptr<VXKeyBoardActions> keyBoard;
};
