/*
 * Looks through a level's hazards and props and returns one line of text for each setup problem it
 * finds. Problems is the entry point: it collects components by type, names them through PathOf
 * and passes them to the checks, which append to one shared list and carry on after a hit. Several
 * predicates repeat decisions that Obstacle makes at run time, so a change to its switch
 * statements needs the matching change here. An empty result means that none of these checks
 * fired.
 */
#include "game/obstacles/HazardCheck.h"

#include "engine/Engine.h"
#include "engine/data/TypeRegistry.h"
#include "game/obstacles/Obstacle.h"
#include "game/props/ActivateOnFree.h"
#include "game/props/Explode.h"
#include "game/props/FreeOnCutOne.h"
#include "game/props/LaserBox.h"
#include "game/props/RopeCut.h"
#include "game/props/RotatePivotProp.h"
#include "game/rope/TQRope.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"

namespace HazardCheck {

namespace {

// Builds the path from the object upward and leaves out the root's own name: a Barrel under a
// Cannon directly below the root gives "Cannon/Barrel". The root itself would give an empty path,
// hence the substitute text.
std::string PathOf(const Transform* t, const Transform* root) {
  std::string path;
  for (; t && t != root; t = t->parent()) path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
  return "\"" + (path.empty() ? std::string("(level root)") : path) + "\"";
}

// Types not listed count as killers, so a new harmless type needs a case here, or it will be
// reported for having no trigger child.
bool Kills(ObstacleType t) {
  switch (t) {
    case ObstacleType::Spring:
    case ObstacleType::Cannon:
    case ObstacleType::Bomb:
      return false;  // they bounce, shoot or blast instead
    default:
      return true;
  }
}

// These must stay the same types for which Obstacle::Update calls Fall.
bool Falls(ObstacleType t) {
  return t == ObstacleType::SpikesFiller || t == ObstacleType::Weight || t == ObstacleType::Blade ||
         t == ObstacleType::CircularBlade || t == ObstacleType::Bomb;
}

// Matches the cases in which Obstacle::Update calls Move. A chainsaw that follows a path is moved
// by a tween instead and has its own check.
bool IsSlider(const Obstacle& o) {
  return o.obstacleType == ObstacleType::RopeSlider || (o.obstacleType == ObstacleType::ChainsawSlider && !o.followPath);
}

void CheckObstacle(const Obstacle& o, const std::string& name, std::vector<std::string>& out) {
  const ObstacleType type = o.obstacleType;
  const Transform* t = o.transform();
  auto add = [&](const std::string& what) { out.push_back(name + " (" + EnumName(type) + ") " + what); };

  int killers = 0;
  // Only direct children are examined. One counts as a killer when it has the tag, a collider and
  // the trigger flag; a tagged child that falls short gets its own line.
  for (const Transform* child : t->children()) {
    if (!child->gameObject()->CompareTag("Obstacle")) continue;
    const Collider* c = child->GetComponent<Collider>();
    if (!c) add("has a child " + PathOf(child, t) + " tagged \"Obstacle\" without a collider");
    else if (!c->isTrigger()) add("has a child " + PathOf(child, t) + " tagged \"Obstacle\" that is not a trigger");
    else ++killers;
  }
  // Lasers are left out because the beam check below words the same lack differently.
  if (Kills(type) && type != ObstacleType::Laser && killers == 0)
    add("has no trigger child tagged \"Obstacle\": it can never kill");
  // Obstacle takes its body from its own object, and Fall does nothing without one.
  if (Falls(type) && !o.GetComponent<Rigidbody>()) add("has no rigid body: it cannot fall");

  if (IsSlider(o)) {
    if (!o.knob) add("has no knob: nothing slides");
    if (o.moveSpeed <= 0) add("has no moveSpeed: the knob stays put");
  }
  if (type == ObstacleType::ChainsawSlider && o.followPath) {
    // FollowPath builds a leg between each pair of neighbouring children and returns early without
    // a knob or with fewer than two points.
    if (!o.knob) add("has no knob to follow its path");
    if (!o.PathToFollowParent || o.PathToFollowParent->childCount() < 2)
      add("follows a path with fewer than two points (PathToFollowParent)");
  }
  if (type == ObstacleType::Cannon) {
    if (!o.ShootPoint) add("has no barrel (ShootPoint): it never aims or fires");
    if (!o.cannonBallPrefab) add("has no cannon ball template (cannonBallPrefab)");
    if (o.characterLayer.value == 0) add("sees no layer (characterLayer is empty)");
  }
  if (type == ObstacleType::Bomb && o.bombRadius <= 0) add("has no blast radius (bombRadius)");
  if (type == ObstacleType::Laser) {
    // A laser without children has no killers either, so the else keeps it from being reported
    // twice.
    if (t->childCount() == 0) add("has no beams (children)");
    else if (killers == 0) add("has no beam tagged \"Obstacle\" with a trigger: it can never kill");
    // Obstacle::Start writes lenght into the y scale of the beams, so 0 would flatten them.
    if (o.lenght <= 0) add("has beams of no length (lenght)");
  }
  // An empty list is accepted; only a lone point is reported.
  if (type == ObstacleType::Spring && o.jumpPoints.size() == 1) add("has a jump curve of one point");
}

// A watcher that started before its rope built its segments takes the rope for cut at once.
void CheckCounted(const TQRope::TQRope* rope, std::int32_t count, const std::string& name, const char* kind,
                  std::vector<std::string>& out) {
  // A null rope is passed over because the callers report it themselves. The count is the one the
  // watcher stored: 0 stored against 12 pieces now adds a line, equal numbers add none.
  if (rope && RopeCut::PiecesOf(rope) != count)
    out.push_back(name + " (" + kind + ") counts rope \"" + rope->gameObject()->name +
                  "\" as cut before anything is cut: list the rope before it in the level");
}

// W can be any type with rope and ropeCount members, so the watchers need no common base class.
template <class W>
void CheckOneRope(const W& w, const std::string& name, const char* kind, std::vector<std::string>& out) {
  if (!w.rope) out.push_back(name + " (" + kind + ") watches no rope");
  CheckCounted(w.rope, w.ropeCount, name, kind, out);
}
template <class W>
void CheckTwoRopes(const W& w, const std::string& name, const char* kind, std::vector<std::string>& out) {
  if (!w.rightRope) out.push_back(name + " (" + kind + ") has no right rope");
  if (!w.leftRope) out.push_back(name + " (" + kind + ") has no left rope");
  CheckCounted(w.rightRope, w.rightRopeCount, name, kind, out);
  CheckCounted(w.leftRope, w.leftRopeCount, name, kind, out);
}

}  // namespace

std::vector<std::string> Problems(GameObject* level) {
  std::vector<std::string> out;
  // The level is dereferenced at once, so it must not be null.
  const Transform* root = level->transform();
  auto name = [root](const Component* c) { return PathOf(c->transform(), root); };

  for (Obstacle* o : level->GetComponentsInChildren<Obstacle>(true)) CheckObstacle(*o, "hazard " + name(o), out);
  // A pit switches off the Obstacle on the object of the body it touches.
  for (Collider* c : level->GetComponentsInChildren<Collider>(true))
    if (c->gameObject()->CompareTag("Obstacle Body") && !c->GetComponent<Obstacle>())
      out.push_back(name(c) + " is tagged \"Obstacle Body\" but has no Obstacle: a pit cannot switch it off");

  for (ActivateOnFree* w : level->GetComponentsInChildren<ActivateOnFree>(true)) {
    CheckOneRope(*w, name(w), "ActivateOnFree", out);
    if (!w->GetComponent<Obstacle>()) out.push_back(name(w) + " (ActivateOnFree) has no Obstacle on its object to arm");
  }
  for (FreeOnCutOne* w : level->GetComponentsInChildren<FreeOnCutOne>(true)) {
    CheckOneRope(*w, name(w), "FreeOnCutOne", out);
    for (const PersistentCall& call : w->OnFree.calls) {
      const Component* target = call.target.get();
      // A target without type information is reported the same way as one that lacks the named
      // method, since neither can be matched to the call.
      if (!target) out.push_back(name(w) + " (FreeOnCutOne): an OnFree call has no target");
      else if (!target->typeInfo() || !target->typeInfo()->FindMethod(call.method))
        out.push_back(name(w) + " (FreeOnCutOne): OnFree calls \"" + call.method + "\", which " +
                      target->typeName() + " does not have");
    }
  }
  for (TwoRopeWatch* w : level->GetComponentsInChildren<TwoRopeWatch>(true)) {
    // Held in a local string so that the pointer from c_str() stays valid during the check; a
    // watcher with no type name gets a general label.
    const std::string kind = w->typeName().empty() ? "rope watcher" : w->typeName();
    CheckTwoRopes(*w, name(w), kind.c_str(), out);
    // Of the two-rope watchers, only a LaserBox is required to share its object with an Obstacle.
    if (dynamic_cast<LaserBox*>(w) && !w->GetComponent<Obstacle>())
      out.push_back(name(w) + " (LaserBox) has no Obstacle on its object to switch off");
  }
  for (RotatePivotProp* p : level->GetComponentsInChildren<RotatePivotProp>(true))
    for (size_t i = 0; i < p->connectedRopes.size(); ++i) {
      if (!p->connectedRopes[i]) out.push_back(name(p) + " (RotatePivotProp): connected rope " + std::to_string(i) + " does not resolve");
      // The list of counts may be shorter than the list of ropes: with three ropes and two counts,
      // rope 2 is only checked for resolving.
      if (i < p->connectedRopePiecesCount.size())
        CheckCounted(p->connectedRopes[i], p->connectedRopePiecesCount[i], name(p), "RotatePivotProp", out);
    }
  for (Explode* e : level->GetComponentsInChildren<Explode>(true)) {
    // The tag and the pieces are checked independently, so one object can add two lines.
    if (!e->gameObject()->CompareTag("Explodable"))
      out.push_back(name(e) + " (Explode) is not tagged \"Explodable\": no blast reaches it");
    if (e->pieces.empty()) out.push_back(name(e) + " (Explode) has no pieces to throw");
  }
  return out;
}

}  // namespace HazardCheck
