#pragma once
// The privacy controller the adapter hands to the platform: the game never lets it use the
// location, the phone state, the Wi-Fi state, external storage or device ids.
#include "engine/ads/AdPlatform.h"
#include "engine/core/Ref.h"

class PlayVexaAdn;

class FormalCustomControllerWrapper1 : public eng::ads::PrivacyController {
public:
    explicit FormalCustomControllerWrapper1(eng::Ref<PlayVexaAdn> e) : example(std::move(e)) {}
    eng::Ref<PlayVexaAdn> example;

    bool CanUseLocation() override { return false; }
    std::optional<eng::Vector2> GetVexaAdLocation() override { return std::nullopt; }
    bool CanUsePhoneState() override { return false; }
    std::string GetDevImei() override { return ""; }
    bool CanUseWifiState() override { return false; }
    bool CanUseWriteExternal() override { return false; }
    std::optional<std::string> GetDevOaid() override { return std::nullopt; }
    bool Alist() override { return false; }
    bool CanUseAndroidId() override { return false; }
    std::optional<std::string> ProvideCustomer() override { return std::nullopt; }
};
