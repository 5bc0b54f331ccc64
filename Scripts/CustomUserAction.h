#pragma once
// Completion callback of the user-action upload; posts its status to the main thread.
#include <memory>

#include "Scripts/AdCallbackQueue.h"
#include "engine/ads/AdPlatform.h"
#include "engine/core/Ref.h"

class PlayVexaAdn;

class CustomUserAction : public eng::ads::UserActionCallback {
public:
    CustomUserAction(eng::Ref<PlayVexaAdn> e, std::shared_ptr<AdCallbackQueue> q)
        : example(std::move(e)), queue_(std::move(q)) {}
    eng::Ref<PlayVexaAdn> example;

    void OnSuccess() override;
    void OnError(int code, const std::string& message) override;

private:
    std::shared_ptr<AdCallbackQueue> queue_;
};
