/*
 * Subscribes to the collect event, whose handler takes the piece out of physics and sets `fly`;
 * from then on each fixed step moves it towards `target` until it is destroyed.
 */
#include "Scripts/PlayPart/CollectDiamond.h"

#include "Scripts/EventHandler.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

void CollectDiamond::Start() {
    EventHandler::CollectThing.Subscribe<&CollectDiamond::OnCollect>(this);
    subscribed_ = true;
}

void CollectDiamond::OnDestroy() {
    // The flag skips the unsubscribe when Start never ran.
    if (subscribed_) EventHandler::CollectThing.Unsubscribe<&CollectDiamond::OnCollect>(this);
    subscribed_ = false;
}

void CollectDiamond::OnCollect(eng::Vector3 v) {
    if (auto* sr = GetComponent<eng::SpriteRenderer>()) sr->sortingOrder = kFlightSortingOrder;
    if (auto* rb = GetComponent<eng::Rigidbody2D>()) {
        rb->SetIsKinematic(true);
        // A kinematic body keeps the velocity it had; the flight alone moves the diamond.
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
    }
    if (auto* c = GetComponent<eng::Collider2D>()) c->SetEnabled(false);
    if (auto* clip = GetComponent<eng::ClipPlayer>()) clip->Play();
    target = v;
    fly = true;
}

void CollectDiamond::FixedUpdate() {
    // Destruction is deferred, so another fixed step may still come after arrival.
    if (!fly || gameObject().IsPendingDestroy()) return;
    eng::Transform& t = transform();
    const eng::Vector3 d = target - t.position();
    const float len = d.magnitude();
    // At the target itself the direction stays zero, which avoids dividing by zero.
    const eng::Vector3 dir = len > 0.00001f ? d / len : eng::Vector3{};
    t.SetPosition(t.position() + dir * (kSpeed * eng::Time::fixedDeltaTime()));
    // With a 0.02 s step the move is 0.4 units, so from 0.6 away it lands at 0.2 and arrives.
    if (eng::Vector3::Distance(t.position(), target) <= kArriveDistance) eng::Destroy(gameObject());
}
