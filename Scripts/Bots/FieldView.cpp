/*
 * Turns the live Play scene into a plain FieldView snapshot. Read asks the level controller for
 * its objects and copies their state, and ReadPieces walks the piece hierarchy for it. Pieces,
 * tools and preview pictures are all reduced to template names, so their kinds can be compared
 * directly. A scene object that is absent leaves the matching field at its default. Falling then
 * works on the finished snapshot alone.
 */
#include "Scripts/Bots/FieldView.h"

#include <algorithm>
#include <cmath>

#include "Scripts/PieceKinds.h"
#include "Scripts/SceneControl/FogVeil.h"
#include "Scripts/SceneControl/LevelControl.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

std::string KindOfInstance(const std::string& name) {
    return std::string(piece::TemplateNameOf(name));
}

std::string KindOfFace(const std::string& sprite) {
    // faces/faceNN_stem.svg for the cats, faces/face_<special>.svg for the rest.
    std::string s = sprite;
    if (auto slash = s.rfind('/'); slash != std::string::npos) s = s.substr(slash + 1);
    if (s.size() > 4 && s.compare(s.size() - 4, 4, ".svg") == 0) s.erase(s.size() - 4);
    // This test must come before the plain "face" one, which these names would pass too and come
    // out as cats.
    if (s.rfind("face_", 0) == 0) {
        const std::string what = s.substr(5);
        for (const piece::DropKind& k : piece::kDropKinds)
            if (what == k.face) return std::string(k.templateName);
        // An unlisted special keeps its stem, so the box still reads as filled.
        return what;
    }
    // "face00_black" loses its first four letters and gets the cat prefix: "cat00_black".
    if (s.rfind("face", 0) == 0) return std::string(piece::kCatPrefix) + s.substr(4);
    return s;
}

// The result points into pieces, so it holds only while that vector is unchanged; it is null when
// nothing is in the air. With two pieces falling at y 5 and y 3, the one at 3 is chosen.
const SeenPiece* FieldView::Falling() const {
    const SeenPiece* best = nullptr;
    for (const auto& p : pieces)
        if (p.at.y > 2.2f && p.velocity.y < -0.5f && (!best || p.at.y < best->at.y)) best = &p;
    if (best) return best;
    // Just released from its lane: not yet moving fast.
    for (const auto& p : pieces)
        if (p.at.y > 6.0f && (!best || p.at.y < best->at.y)) best = &p;
    return best;
}

namespace {

// The pieces under t, and the pieces a magnet ball grips, which hang under the ball.
void ReadPieces(eng::Transform& t, std::vector<SeenPiece>& out) {
    for (int k = 0; k < t.childCount(); ++k) {
        eng::GameObject& g = t.GetChild(k)->gameObject();
        // Skipping also leaves out whatever hangs under the skipped object.
        if (g.IsPendingDestroy() || !g.CompareTag(piece::kTag)) continue;
        SeenPiece p;
        p.kind = KindOfInstance(g.name());
        const eng::Vector3 at = g.transform().position();
        p.at = {at.x, at.y};
        if (auto* rb = g.GetComponent<eng::Rigidbody2D>()) p.velocity = rb->velocity();
        p.magnet = piece::IsMagnetTemplate(p.kind);
        p.cat = piece::IsCatTemplate(p.kind) || p.kind == piece::kSun.TemplateName();
        // Copied out first, so that p is not read after the move.
        const bool magnet = p.magnet;
        out.push_back(std::move(p));
        if (magnet) ReadPieces(g.transform(), out);
    }
}

}  // namespace

FieldView FieldView::Read(LevelControl& lc) {
    FieldView v;
    v.playing = lc.isPlaying;
    v.time = eng::Time::time();
    if (eng::GameObject* plank = lc.down.Get()) {
        // Brings the angle into -180 to 180, so 350 becomes -10 and a small clockwise tilt reads
        // as small.
        float z = plank->transform().eulerZ();
        while (z > 180) z -= 360;
        while (z < -180) z += 360;
        v.plankAngle = z;
        if (auto* c = plank->GetComponent<eng::PolygonCollider2D>()) {
            float half = 0;
            // Takes the farthest point from the plank's own origin, in the collider's coordinates.
            for (auto p : c->points()) half = std::max(half, std::abs(p.x));
            if (half > 0) v.plankHalf = half;
        }
    }
    // Relies on the sign being the controller's first child; reordering the scene would break
    // this.
    if (eng::Transform* sign = lc.transform().GetChild(0)) v.warning = sign->gameObject().activeSelf();
    if (auto* zone = lc.gameObject().GetComponent<eng::BoxCollider2D>()) {
        // With the controller at y 0, an offset of 5.2 and a height of 1.6, the band runs from 4.4
        // to 6.0.
        const float mid = lc.transform().position().y + zone->offset().y;
        v.zoneBottom = mid - zone->size().y / 2;
        v.zoneTop = mid + zone->size().y / 2;
    }
    v.fog = lc.FogClosed();
    if (eng::GameObject* f = lc.fog.Get())
        if (auto* veil = f->GetComponent<FogVeil>()) v.fogOpacity = veil->Opacity();
    if (const eng::Camera* cam = eng::Camera::main();
        cam && cam->pixelWidth() > 0 && cam->pixelHeight() > 0) {
        const eng::Vector3 a = cam->ScreenToWorldPoint({0, 0, 0});
        const eng::Vector3 b = cam->ScreenToWorldPoint(
            {static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight()), 0});
        // Sorted per axis, so the rectangle holds whichever corner comes out larger.
        v.screenMin = {std::min(a.x, b.x), std::min(a.y, b.y)};
        v.screenMax = {std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    // Stops at three, the size of previews; a hidden box keeps its empty string.
    for (size_t i = 0; i < lc.boxFaces.size() && i < 3; ++i) {
        eng::GameObject* box = lc.boxFaces[i].Get();
        if (!box || !box->activeInHierarchy()) continue;
        if (auto* sr = box->GetComponent<eng::SpriteRenderer>()) v.previews[i] = KindOfFace(sr->sprite);
    }
    if (eng::GameObject* kp = lc.kittyParent.Get()) ReadPieces(kp->transform(), v.pieces);
    if (eng::GameObject* tp = lc.toolParent.Get()) {
        eng::Transform& t = tp->transform();
        for (int k = 0; k < t.childCount(); ++k) {
            eng::GameObject& g = t.GetChild(k)->gameObject();
            if (g.IsPendingDestroy()) continue;
            SeenTool s;
            s.kind = KindOfInstance(g.name());
            const eng::Vector3 at = g.transform().position();
            s.at = {at.x, at.y};
            auto* c = g.GetComponent<eng::Collider2D>();
            // A used tool stays in the list but is marked untouchable once its collider is off or
            // gone.
            s.touchable = c && c->IsEnabled();
            v.tools.push_back(std::move(s));
        }
    }
    return v;
}
