/*
 * Fills all six group pointers before handing ownership to the caller, so the registry's build()
 * can dereference each of them without a null check.
 */
#include "actions/VXActions.h"

std::unique_ptr<VXActions> VXActions::initActions()
{
    auto actions = std::make_unique<VXActions>();
    actions->app = std::make_unique<VXAppActions>();
    actions->open = std::make_unique<VXOpenActions>();
    actions->mouse = std::make_unique<VXMouseClickActions>();
    actions->sys = std::make_unique<VXSystemActions>();
    actions->screenShot = std::make_unique<VXScreenShotActions>();
    actions->keyBoard = std::make_unique<VXKeyBoardActions>();
    return actions;
}
