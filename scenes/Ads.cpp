/*
 * Makes the local advert platform the current one, and teaches the script runner an "ad" action
 * that steers it. Of the action's two callbacks, the first carries it out and the second checks
 * its value, giving back empty text for a good value and the complaint otherwise.
 */
#include "scenes/Ads.h"

#include <memory>

#include "engine/ads/LocalAdOverlay.h"
#include "engine/ads/LocalAdPlatform.h"
#include "engine/core/ScriptHooks.h"
#include "engine/platform/Log.h"

namespace game {

void UseLocalAdPlatform(bool threaded) {
    eng::ads::LocalAdPlatform::Settings s;
    s.threaded = threaded;
    eng::ads::AdPlatform::SetCurrent(std::make_shared<eng::ads::LocalAdPlatform>(s));
}

void RegisterAds() {
    eng::ads::LocalAdOverlay::pictureSprite = "home_cats/home02_blue_awake.svg";
    eng::ScriptHooks::AddActionKind(
        "ad",
        [](const eng::ScriptAction& a) {
            // The cast gives null when another kind of platform is current, and the action then
            // does nothing.
            auto* local = dynamic_cast<eng::ads::LocalAdPlatform*>(&eng::ads::AdPlatform::Current());
            if (!local) return;
            const std::string what = a.data["ad"].is_string() ? a.data["ad"].get<std::string>() : "";
            if (what == "complete")
                local->CompleteVideo();
            else if (what == "skip")
                local->SkipVideo();
            else if (what == "fail-load")
                local->settings().failNextLoad = true;
            else
                eng::Log::Error("script line " + std::to_string(a.line) + ": unknown ad action \"" + what +
                                "\"");
        },
        [](const eng::ScriptAction& a) -> std::string {
            const auto& v = a.data["ad"];
            // Keep these three words in step with the branches above: a word added only there
            // would be reported here as wrong.
            if (v.is_string() && (v == "complete" || v == "skip" || v == "fail-load")) return "";
            return "\"ad\" is " + v.dump() + "; it must be \"complete\", \"skip\" or \"fail-load\"";
        });
}

}  // namespace game
