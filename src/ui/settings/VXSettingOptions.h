#pragma once
// Where the two settings popups stand. What they offer is in model/VXFunctionOptions.
#include "model/VXFunctionOptions.h"

#include <QPointF>

namespace VXSettingOptions {

using VXFunctionOptions::buttonActionKeys;
using VXFunctionOptions::WheelOption;
using VXFunctionOptions::wheelOption;
using VXFunctionOptions::wheelOptions;

// Where the button popup stands for a button type, collapsed and widened alike: (x, 150),
// with x from a fixed table and 0 for a type outside it.
QPointF buttonPopUpPoint(quint16 mouseType);
// Where the wheel popup stands: beside the middle wheel, else beside the side wheel.
QPointF wheelPopUpPoint(quint16 mouseType);

} // namespace VXSettingOptions
