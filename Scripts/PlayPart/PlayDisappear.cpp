#include "Scripts/PlayPart/PlayDisappear.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

void PlayDisappear::OnEnable() {
    StartCoroutine(Disappear(), "Disappear");
}

void PlayDisappear::Start() {
    Park();
}

void PlayDisappear::Park() {
    transform().SetLocalPosition({14.0f, 3.0f * static_cast<float>(transform().GetSiblingIndex()), 0.0f});
}

eng::Routine PlayDisappear::Disappear() {
    co_await eng::WaitForSecondsRealtime{t};
    Park();
    // Nothing switches the behaviour on again, so this runs once; the object stays active.
    SetEnabled(false);
}
