#include "engine/VXMouseListener.h"

VXMouseListener *VXMouseListener::sharedVXMouseListener()
{
    static VXMouseListener *instance = new VXMouseListener();
    return instance;
}
