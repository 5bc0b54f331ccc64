/*
 * Turns one trigger overlap into the effect chosen by `index`. OnTriggerEnter2D filters the piece
 * and notes its container in `kittyParent`, then either removes pieces at once or starts a
 * coroutine that finishes after kDelaySeconds. Both coroutines read `kittyParent` again after
 * their wait, so copies go into the container noted by the latest accepted overlap.
 */
#include "Scripts/PlayPart/PlayTool.h"

#include <vector>

#include "Scripts/EventHandler.h"
#include "Scripts/PieceKinds.h"
#include "Scripts/PlayPart/PieceRemoval.h"
#include "Scripts/PlayPart/PlayCancel.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"

namespace {

eng::Transform* ContainerOf(const eng::Ref<eng::GameObject>& r) {
    eng::GameObject* g = r.Get();
    return g ? &g->transform() : nullptr;
}

}  // namespace

bool PlayTool::IsSpecial(const std::string& n) {
    return piece::DropKindOfCopy(n) != nullptr;
}

// Decided by exclusion: a name that is neither special nor a rainbow copy passes as a cat, so a
// new non-cat piece must be made known to one of these two checks.
bool PlayTool::IsCat(const std::string& n) {
    return !IsSpecial(n) && !piece::kRainbow.IsCopy(n);
}

bool PlayTool::IsMagnet(const std::string& n) {
    return piece::IsMagnetCopy(n);
}

void PlayTool::OnTriggerEnter2D(eng::Collider2D& other) {
    eng::GameObject& p = other.gameObject();
    if (!p.CompareTag(piece::kTag) || IsMagnet(p.name())) return;  // magnets are immune
    // A beam of several parts reports a piece once per part it overlaps; the piece is
    // already taken after the first.
    if (p.IsPendingDestroy()) return;
    eng::Transform* parent = p.transform().parent();
    kittyParent = parent ? &parent->gameObject() : nullptr;

    switch (index) {
        case 0:
            piece::Remove(p);
            break;
        case 1: {
            const std::string n = p.name();
            // Without a parent there are no siblings to scan, so even the touched piece stays.
            // Otherwise the scan reaches it too, as one of the children.
            if (IsSpecial(n) || !parent) break;
            for (int i = 0; i < parent->childCount(); ++i) {
                eng::GameObject& c = parent->GetChild(i)->gameObject();
                if (c.name() == n) piece::Remove(c);
            }
            break;
        }
        case 2: {
            const std::string n = p.name();
            if (IsSpecial(n)) break;
            // The name goes by value into the routine's own frame, because `n` ends with this
            // handler while the routine waits.
            StartCoroutine(ChangeCats(n), "ChangeCats");
            break;
        }
        case 3: {
            // Place and angle are read before the removal, since the piece may be gone when the
            // replacement appears.
            const eng::Vector3 v = p.transform().position();
            const float q = p.transform().localRotation();
            piece::Remove(p);
            StartCoroutine(ReplaceRcat(v, q), "ReplaceRcat");
            break;
        }
        default:
            break;
    }
}

eng::Routine PlayTool::ChangeCats(std::string name) {
    std::vector<eng::Vector3> positions;
    std::vector<float> rotations;
    eng::Ref<eng::GameObject> model;
    {
        // The raw pointers live only in this block. Across the wait just the `model` reference,
        // the positions and the rotations are kept.
        std::vector<eng::GameObject*> noted;
        std::vector<eng::GameObject*> candidates;
        if (eng::Transform* parent = ContainerOf(kittyParent)) {
            for (int i = 0; i < parent->childCount(); ++i) {
                eng::GameObject& c = parent->GetChild(i)->gameObject();
                if (c.IsPendingDestroy()) continue;  // already taken: neither reported nor remade
                if (c.name() == name) {
                    noted.push_back(&c);
                    positions.push_back(c.transform().position());
                    rotations.push_back(c.transform().rotation());
                    EventHandler::CallDisappear(c.transform().position(), false);
                } else if (IsCat(c.name())) {
                    candidates.push_back(&c);
                }
            }
        }
        for (eng::GameObject* c : noted) eng::Destroy(*c);
        // With no other cat in the container `model` stays empty: the noted cats still vanish and
        // nothing replaces them.
        if (!candidates.empty()) {
            // The list holds one entry per cat, not per kind, so a kind with more cats is likelier
            // to be picked.
            eng::GameObject* m = candidates[static_cast<size_t>(
                eng::Random::Range(0, static_cast<int>(candidates.size()) - 1))];
            // This thaws the live cat itself, which stays in play thawed; otherwise its copies
            // would start frozen.
            if (PieceState::CheckIfFrozen(*m)) PieceState::DeFreeze(*m);
            // The copies are made from the live model: they must start with no contacts.
            if (auto* pc = m->GetComponent<PlayCancel>()) {
                pc->col = 0;
                pc->colFirst = nullptr;
            }
            model = m;
        }
    }

    co_await eng::WaitForSeconds{kDelaySeconds};

    eng::GameObject* m = model.Get();
    // The model can be destroyed during the wait, and then no copies appear.
    if (!m) co_return;
    const std::string modelName = m->name();
    // One copy per noted cat, at its old place: three cats noted give three copies.
    for (size_t i = 0; i < positions.size(); ++i) {
        // The model's kind exactly, not a second "(Clone)".
        eng::InstantiateNamed(*m, modelName, positions[i], rotations[i], ContainerOf(kittyParent));
    }
}

eng::Routine PlayTool::ReplaceRcat(eng::Vector3 v, float q) {
    co_await eng::WaitForSeconds{kDelaySeconds};
    eng::GameObject* tmpl = rcat.Get();
    if (!tmpl) {
        eng::Log::Error("PlayTool: no rainbow-cat template set; nothing replaces the piece");
        co_return;
    }
    eng::Instantiate(*tmpl, v, q, ContainerOf(kittyParent));
}
