/*
 * Holds one program-wide drawer pointer; each set replaces it without taking ownership.
 */
#include "engine/render/OffscreenDrawing.h"

namespace eng {

namespace {
OffscreenDrawer* g_drawer = nullptr;
}

void setOffscreenDrawer(OffscreenDrawer* drawer) { g_drawer = drawer; }

OffscreenDrawer* offscreenDrawer() { return g_drawer; }

}  // namespace eng
