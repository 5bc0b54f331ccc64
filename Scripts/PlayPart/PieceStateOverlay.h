#pragma once
// PieceStateOverlay: shows a frozen piece's frost and a burning piece's flames as overlay
// pictures drawn over it. A tint alone does not read on a black cat, and a player must see at
// a glance which cats are frozen or about to burn out.
#include "engine/core/Behaviour.h"

class PieceState;

class PieceStateOverlay : public eng::Behaviour {
    ENGINE_COMPONENT(PieceStateOverlay)
public:
    eng::Ref<eng::GameObject> frozenOverlay;
    eng::Ref<eng::GameObject> burningOverlay;
    void ForEachRef(eng::RefVisitor& v) override { v(frozenOverlay, burningOverlay, state_); }

    void Start() override;
    void LateUpdate() override;

private:
    eng::Ref<PieceState> state_;  // the piece's PlayCancel or RcatSpecial
};
