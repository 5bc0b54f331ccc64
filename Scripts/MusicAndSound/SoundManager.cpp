/*
 * Plays requested effect clips one at a time on a single audio source. A request joins audioQueue
 * and raises playing; the one that brings the count to 1 starts PlayQueue, which drains the queue
 * and lowers the count clip by clip. PlayWin resets that shared state before making its own
 * request.
 */
#include "Scripts/MusicAndSound/SoundManager.h"

#include "Scripts/DataAndSave/GameManager.h"
#include "Scripts/SurviveOnce.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"

const std::array<SoundManager::NamedClip, 8> SoundManager::kNamedClips{{
    {"miao", &SoundManager::miao},
    {"miao2", &SoundManager::miao2},
    {"wave", &SoundManager::wave},
    {"sun", &SoundManager::sun},
    {"ice", &SoundManager::ice},
    {"fire", &SoundManager::fire},
    {"magn", &SoundManager::magn},
    {"win", &SoundManager::win},
}};

const SoundManager::NamedClip* SoundManager::FieldNamed(std::string_view name) {
    for (const NamedClip& c : kNamedClips)
        if (c.name == name) return &c;
    return nullptr;
}

eng::AudioClipPtr SoundManager::ClipNamed(std::string_view name) const {
    // A name that has a field is settled here even when the field is null, so moreClips is not
    // consulted for it.
    if (const NamedClip* c = FieldNamed(name)) return this->*(c->field);
    if (auto it = moreClips.find(name); it != moreClips.end()) return it->second;
    return nullptr;
}

void SoundManager::Awake() {
    SurviveOnce(*this);
}

void SoundManager::Start() {
    gameManager = eng::FindObjectOfType<GameManager>();
    audioSource = GetComponent<eng::AudioSource>();
    GameManager* gm = gameManager.Get();
    eng::AudioSource* src = audioSource.Get();
    if (gm && src && !gm->soundOn) src->SetMute(true);
}

void SoundManager::PlaySpecificClip(eng::AudioClipPtr c) {
    if (!c) return;  // a clip the scene did not set is simply not heard
    // The win jingle alone in flight is never interrupted or followed.
    if (playing == 1 && nextClip && nextClip == win) return;
    audioQueue.push_back(std::move(c));
    playing += 1;
    if (playing == 1) playRoutine = StartCoroutine(PlayQueue(), "PlayQueue");
}

void SoundManager::PlayWin() {
    if (playRoutine.IsRunning()) StopCoroutine(playRoutine);
    audioQueue.clear();
    // Were playing left at 1 with win in flight, PlaySpecificClip would drop this request; from 0
    // it counts to 1 and starts a fresh routine.
    playing = 0;
    if (eng::AudioSource* src = audioSource.Get()) src->Stop();
    PlaySpecificClip(win);
}

void SoundManager::Buzz(int ms) {
    eng::AudioSource* src = audioSource.Get();
    if (src && !src->mute()) eng::Application::Vibrate(ms);
}

eng::Routine SoundManager::PlayQueue() {
    while (!audioQueue.empty()) {
        nextClip = audioQueue.front();
        audioQueue.pop_front();
        if (eng::AudioSource* src = audioSource.Get()) {
            src->clip = nextClip;
            src->Play();
        }
        // Scaled time: a pause holds the queue, and play resumes with the next clip.
        co_await eng::WaitForSeconds{nextClip->length()};
        // Lowered only after the wait, so the count includes the clip being heard: two quick
        // requests give 2, then 1, then 0.
        playing -= 1;
    }
}
