#pragma once
// PlayMagnet: a magnet, either a ball (a piece, tag "Respawn") or a fixture such as a magnetic
// plank. Its field is the first child, carrying PlayMagnetTrigger. A ball ends itself after
// 30 s of game time, and a plus ball and a minus ball that touch destroy each other; a ball
// that touches a fixture of the other sign is destroyed. A ball's gripped pieces are its
// further children; they are released whenever the ball goes.
#include "Scripts/PieceKinds.h"
#include "engine/core/Behaviour.h"
#include "engine/physics/Collision2D.h"

class PlayMagnet : public eng::Behaviour {
    ENGINE_COMPONENT(PlayMagnet)
public:
    static constexpr float kLifeSeconds = 30;

    bool plus = true;
    eng::Ref<eng::GameObject> cancel;  // the match's removal effect in the piece data; never set or read
    void ForEachRef(eng::RefVisitor& v) override { v(cancel); }

    void Start() override;
    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnDestroy() override { StopAllCoroutines(); }

    eng::Routine Destroythis();
    void MakeDestroy(eng::GameObject& g);
    // Lets the gripped pieces of ball g go, into the container this ball lies in.
    void Release(eng::GameObject& g);

    bool IsBall() const { return gameObject().CompareTag(piece::kTag); }
};
