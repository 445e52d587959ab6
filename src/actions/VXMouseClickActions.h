#pragma once
// Synthetic clicks at the pointer: left, right, double and triple.
#include "actions/VXPerformer.h"

class VXMouseClickActions
{
public:
    // Clicks as the click key says (one string); any other key gives one left click.
    VXPerformer mouseClick() const;
};
