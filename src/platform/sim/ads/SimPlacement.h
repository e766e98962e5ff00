#pragma once
// Where each network's positions put a view on the screen.
#include "platform/sim/ads/MaxSdkService.h"
#include "platform/sim/ads/MobileAdsService.h"
#include "platform/sim/ads/SimAdNetwork.h"

SimViewPlacement PlacementOf(MaxSdkPosition position, float width, float height);
SimViewPlacement PlacementOf(MobileAdPosition position, float width, float height);
// A view whose top-left corner is at (x, y) pixels from the screen's top-left.
SimViewPlacement PlacementAtTopLeft(float x, float y, float width, float height);
