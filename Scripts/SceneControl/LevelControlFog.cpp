// LevelControl: the fog and black-hole routines.
#include "Scripts/SceneControl/LevelControl.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"

// Runs two timed hazards as endless coroutines: a fog that closes and opens through its animator,
// and a black hole that throws out three new pieces. Neither loop ends by itself when an attempt
// is over; ClearLevel stops them with StopAllCoroutines and opens a closed fog. While the fog is
// closed, FogClosed steers which tool OnSpawnTool hands out, and the windmill can open it early.
eng::Routine LevelControl::ShowFog() {
    co_await eng::WaitForSeconds{5};
    // Level 54 introduces the fog: it closes at once, so the player meets it early.
    if (level == 54)
        if (auto* a = FogAnimator()) a->SetTrigger("close");
    co_await eng::WaitForSeconds{9};
    if (level == 54)
        if (auto* a = FogAnimator()) a->SetTrigger("open");
    // Outside level 54 the first closing comes at 5 + 9 + 35 = 49 seconds; from there the cycle
    // repeats every 44 seconds, 9 closed and 35 open.
    co_await eng::WaitForSeconds{35};
    for (;;) {
        // The checks tolerate the windmill: a fog it cleared is not opened again, a closed one
        // is not closed twice.
        if (auto* a = FogAnimator(); a && !a->IsInState("fogClose")) a->SetTrigger("close");
        co_await eng::WaitForSeconds{9};
        if (auto* a = FogAnimator(); a && a->IsInState("fogClose")) a->SetTrigger("open");
        co_await eng::WaitForSeconds{35};
    }
}

eng::Routine LevelControl::ShowBlackhole() {
    for (;;) {
        co_await eng::WaitForSeconds{25};
        eng::GameObject* tmpl = blackhole.Get();
        if (!tmpl) co_return;
        const float x = eng::Random::Range(-3.0f, 3.0f);
        const float y = eng::Random::Range(-2.0f, 3.5f);
        hole = eng::Ref<eng::GameObject>(&eng::Instantiate(*tmpl, eng::Vector3{x, y, 0}, 0));
        co_await eng::WaitForSeconds{1};
        for (int i = 0; i < 3; ++i) {
            // Emptied first, so that a slot skipped below does not keep a piece from the previous
            // hole and drag it along.
            holeOuts[i] = nullptr;
            eng::GameObject* h = hole.Get();
            if (!h || kittys.empty()) continue;
            const int k = eng::Random::Range(0, static_cast<int>(kittys.size()) - 1);
            eng::GameObject* pieceTmpl = kittys[static_cast<size_t>(k)].Get();
            if (!pieceTmpl) continue;
            const eng::Vector3 at = h->transform().position();
            eng::GameObject& copy = eng::Instantiate(*pieceTmpl, at, 0);
            copy.transform().SetLocalScale({0.2f, 0.2f, 1});
            if (eng::GameObject* kp = kittyParent.Get()) copy.transform().SetParent(&kp->transform(), true);
            holeOuts[i] = eng::Ref<eng::GameObject>(&copy);
            const float dx = eng::Random::Range(-2.0f, 2.0f);
            const float dy = eng::Random::Range(-2.0f, 2.0f);
            outPoss[i] = at + eng::Vector3{dx, dy, 0};
        }
        float time = 0;
        // Each frame adds the offset times dt, so about one second of frames adds up to the whole
        // offset: with dt = 0.02 and an offset of 2, fifty steps of 0.04. Adding to the current
        // position keeps any other movement of the piece.
        while (time < 1) {
            const float dt = eng::Time::deltaTime();
            eng::GameObject* h = hole.Get();
            const eng::Vector3 centre = h ? h->transform().position() : eng::Vector3{};
            const float t = time < 0 ? 0 : (time > 1 ? 1 : time);
            const float s = 0.2f + 0.8f * t;
            for (int i = 0; i < 3; ++i)
                if (eng::GameObject* p = holeOuts[i].Get()) {
                    // The copies start unrotated, so their own axes are the world's.
                    eng::Transform& tr = p->transform();
                    const eng::Vector3 step = (outPoss[i] - centre) * dt;
                    tr.SetPosition(tr.position() + step);
                    tr.SetLocalScale({s, s, 1});
                }
            time += dt;
            co_await eng::NextFrame{};
        }
        // The loop's last scale falls just short of full size, because t is taken before time
        // advances: at t = 0.98 it is 0.984.
        for (auto& p : holeOuts)
            if (eng::GameObject* g = p.Get()) g->transform().SetLocalScale({1, 1, 1});
        co_await eng::WaitForSeconds{1};
        if (eng::GameObject* h = hole.Get()) eng::Destroy(*h);
    }
}
