#pragma once
// AdSettings: the advertising account of the build (media id, name, key, channel, client id,
// ad-space id). They are configuration, not code: read from `ads.json` in the player's data
// folder, then from the environment (CATS_AD_MEDIA_ID, CATS_AD_MEDIA_NAME, CATS_AD_MEDIA_KEY,
// CATS_AD_CHANNEL, CATS_AD_CLIENT_ID, CATS_AD_SPACE_ID), which wins. Missing values stay
// empty or 0; the local platform accepts them. The media key is a secret: it is never
// written to the log or to a status text.
#include <cstdint>
#include <string>

#include "engine/ads/AdPlatform.h"

struct AdSettings {
    eng::ads::AdConfig config;
    std::int32_t adSpaceId = 0;

    // ads.json in `folder` (if any), then the environment.
    static AdSettings Load(const std::string& folder);
};
