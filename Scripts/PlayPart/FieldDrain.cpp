#include "Scripts/PlayPart/FieldDrain.h"

#include "Scripts/PieceKinds.h"
#include "Scripts/PlayPart/PieceRemoval.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"

void FieldDrain::OnTriggerEnter2D(eng::Collider2D& other) {
    eng::GameObject& piece = other.gameObject();
    // Only pieces; a magnet's field child overlaps first and belongs to its ball.
    if (piece.CompareTag(piece::kTag)) piece::Remove(piece);
}
