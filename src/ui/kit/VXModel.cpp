/*
 * Renders a model as text by handing itself to DicToStr's field dump.
 */
#include "ui/kit/VXModel.h"

#include "util/DicToStr.h"

QString VXModel::description() const
{
    return DicToStr::fieldDump(this);
}
