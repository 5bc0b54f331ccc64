#pragma once
// LocalAdOverlay: the local platform's video on screen. A full-screen panel above every other
// canvas with a countdown in real time (a pause of the game does not stop a video) and a skip
// button that appears after a few seconds. It survives scene changes while it plays.
#include <memory>

#include "engine/core/Behaviour.h"

namespace eng::ads {

class LocalAdPlatform;

class LocalAdOverlay : public Behaviour {
    ENGINE_COMPONENT(LocalAdOverlay)
public:
    // Texts of the overlay; the game may replace them.
    static inline std::string titleText = "激励视频";
    static inline std::string countdownFormat = "{0} 秒后获得奖励";
    static inline std::string skipText = "跳过";
    static inline std::string pictureSprite = "";

    static void Open(std::weak_ptr<LocalAdPlatform> platform, float seconds, float skipAfter);
    static void CloseAll();

    void Update() override;

private:
    std::weak_ptr<LocalAdPlatform> platform_;
    float seconds_ = 30;
    float skipAfter_ = 5;
    float elapsed_ = 0;
    int shown_ = -1;
};

}  // namespace eng::ads
