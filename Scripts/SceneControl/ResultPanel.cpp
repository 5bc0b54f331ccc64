// ResultPanel: the three faces of the sheet that ends an attempt.
#include "Scripts/SceneControl/ResultPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

// Fills the references from the panel's children by index, so the array must keep the child order
// of the scene data: child 0 is the pass heading, child 5 the endless score. A reference already
// set is kept, and a child that is not there leaves its reference empty, which the other methods
// pass over.
void ResultPanel::BindChildren() {
    eng::Ref<eng::GameObject>* parts[] = {&passHead,    &picture,     &notice,
                                          &passButtons, &failButtons, &endlessScore};
    eng::Transform& t = transform();
    for (int k = 0; k < static_cast<int>(std::size(parts)); ++k)
        if (!*parts[k])
            if (eng::Transform* c = t.GetChild(k)) *parts[k] = eng::Ref<eng::GameObject>(&c->gameObject());
}

void ResultPanel::SetActive(const eng::Ref<eng::GameObject>& g, bool on) {
    if (eng::GameObject* o = g.Get()) o->SetActive(on);
}

// Does nothing when the object is gone or carries no text label.
void ResultPanel::SetText(const eng::Ref<eng::GameObject>& g, const std::string& text) {
    if (eng::GameObject* o = g.Get())
        if (auto* l = o->GetComponent<eng::TextLabel>()) l->text = text;
}

void ResultPanel::Open() {
    gameObject().SetActive(true);
}

bool ResultPanel::IsOpen() const {
    return gameObject().activeSelf();
}

// An absent sprite or a null clip leaves the picture with what it already has. The clip goes in
// before the picture is activated, so that a player starting on activation finds the new one. The
// button groups are not touched here.
void ResultPanel::ShowPass(const std::optional<std::string>& sprite, const eng::SpriteClip* clip,
                           const std::string& text) {
    SetActive(passHead, true);
    if (eng::GameObject* pic = picture.Get()) {
        if (sprite)
            if (auto* sr = pic->GetComponent<eng::SpriteRenderer>()) sr->sprite = *sprite;
        if (clip)
            if (auto* cp = pic->GetComponent<eng::ClipPlayer>()) {
                cp->clips = {*clip};
                cp->defaultClip = clip->name;
            }
        pic->SetActive(true);
        // Started here too, for a player that does not start by itself when shown.
        if (auto* cp = pic->GetComponent<eng::ClipPlayer>()) cp->Play();
    }
    SetText(notice, text);
    SetActive(notice, true);
}

void ResultPanel::ShowFailure(const eng::SpriteClip* clip, const std::optional<std::string>& sprite,
                              const std::string& text) {
    SetActive(passHead, false);
    if (eng::GameObject* pic = picture.Get()) {
        if (clip)
            if (auto* cp = pic->GetComponent<eng::ClipPlayer>()) {
                // The list is replaced, not added to, so the default named next is the only clip
                // in it.
                cp->clips = {*clip};
                cp->defaultClip = clip->name;
            }
        if (sprite)
            if (auto* sr = pic->GetComponent<eng::SpriteRenderer>()) sr->sprite = *sprite;
        pic->SetActive(true);
    }
    SetText(notice, text);
    SetActive(notice, true);
}

// The picture is not touched: Close is what hides it between attempts.
void ResultPanel::ShowEndlessScore(const std::string& text) {
    SetActive(passHead, false);
    SetActive(notice, false);
    SetText(endlessScore, text);
    SetActive(endlessScore, true);
}

// The heading and the notice keep their state here, because each of the three Show methods sets
// both.
void ResultPanel::Close() {
    gameObject().SetActive(false);
    SetActive(picture, false);
    SetActive(passButtons, false);
    SetActive(failButtons, false);
}
