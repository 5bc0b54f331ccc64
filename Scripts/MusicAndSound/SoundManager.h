#pragma once
// SoundManager: every effect sound of the game, played one after another through a queue so
// that effects never cut each other off. The win jingle clears the queue and, while it is the
// only clip in flight, drops every other request. The queue waits in scaled game time, so it
// stands still during a pause and goes on when play resumes; a muted source still runs
// through it. The first manager created survives scene changes; a later copy removes itself.
//
// Others find it with FindObjectOfType<SoundManager>() in their Start and keep an eng::Ref.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class GameManager;
namespace eng {
class AudioSource;
}

class SoundManager : public eng::Behaviour {
    ENGINE_COMPONENT(SoundManager)
public:
    eng::Ref<eng::AudioSource> audioSource;  // on this object, found at start-up
    // The eight effect clips, set in the scene (by name from eng::AudioClips).
    eng::AudioClipPtr miao, miao2, wave, sun, ice, fire, magn, win;
    // The bank's other effect clips by recipe name, set in the scene: the sounds of piece kinds
    // that have no field above, played through ClipNamed.
    std::map<std::string, eng::AudioClipPtr, std::less<>> moreClips;
    eng::Ref<GameManager> gameManager;         // found at start-up
    std::deque<eng::AudioClipPtr> audioQueue;  // waiting clips, first in first out
    eng::RoutineHandle playRoutine;            // the running play-out routine
    std::int32_t playing = 0;                  // requested clips not yet finished
    eng::AudioClipPtr nextClip;                // the clip most recently taken from the queue
    void ForEachRef(eng::RefVisitor& v) override { v(audioSource, gameManager); }

    void Awake() override;
    void Start() override;

    // The eight fields by the names of their recipes, in the fields' order.
    struct NamedClip {
        std::string_view name;
        eng::AudioClipPtr SoundManager::*field;
    };
    static const std::array<NamedClip, 8> kNamedClips;
    // The entry of kNamedClips of that name, or null.
    static const NamedClip* FieldNamed(std::string_view name);
    // The clip of that recipe name: its field, else its entry in moreClips; null when the scene
    // set none (a request for it is then not heard).
    eng::AudioClipPtr ClipNamed(std::string_view name) const;

    // Requests a clip; every effect sound of the game goes through here.
    void PlaySpecificClip(eng::AudioClipPtr c);
    void PlayMiao() { PlaySpecificClip(miao); }
    void PlayMiao2() { PlaySpecificClip(miao2); }
    void PlayWave() { PlaySpecificClip(wave); }
    void PlaySun() { PlaySpecificClip(sun); }
    void PlayIce() { PlaySpecificClip(ice); }
    void PlayFire() { PlaySpecificClip(fire); }
    void PlayMagn() { PlaySpecificClip(magn); }
    // The level-won jingle, at once: silences and discards the queue first.
    void PlayWin();
    // A buzz of the phone to go with a sound: it follows the sound switch, as the sound does.
    static constexpr int kBuzzMatch = 30;  // ms: a match
    static constexpr int kBuzzEnd = 180;   // ms: a pass or a fail
    void Buzz(int ms);

private:
    eng::Routine PlayQueue();
};
