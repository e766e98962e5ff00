/*
 * Plays a single level file for two frames in a cut-down copy of the game scene and collects lines
 * that say what would spoil it. Problems() sets the engine's global state, LoadStage supplies the
 * camera and the parent, and the level is instantiated under that parent and stepped before the
 * checks read it. The checks share one Report, which also takes in warnings and errors the engine
 * logs meanwhile. They look at built rope segments, joints and world positions, so they must come
 * after the two frames. Run() prints the lines and turns them into an exit code.
 */
#include "game/run/LevelCheck.h"
#include "game/run/LevelLimits.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/data/LoadContext.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/Loader.h"
#include "game/obstacles/HazardCheck.h"
#include "game/player/Character.h"
#include "game/player/CharacterMovement.h"
#include "game/rope/TQRope.h"
#include "physics/Collider.h"
#include "physics/Joint.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"

namespace {

using nlohmann::json;

constexpr const char* kGameScene = "scenes/game.json";
constexpr float kHandsHeight = 1.9f;  // where the boy holds his ropes, above his feet

// Collects "<file>: <what>" lines.
struct Report {
  std::string file;
  std::vector<std::string> lines;
  // Puts the level's file name in front, so text that already carries it has to go straight into
  // lines instead.
  void Add(const std::string& what) { lines.push_back(file + ": " + what); }
};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The object's path below the level root, for messages ("Door/LastDestPoint").
std::string PathOf(const Transform* t, const Transform* root) {
  std::string path;
  // Climbs towards the root and puts each parent's name in front: "LastDestPoint" becomes
  // "Door/LastDestPoint". The root's own name is left out, so the path is empty when t is the root
  // itself.
  for (; t && t != root; t = t->parent()) path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
  return path.empty() ? "(level root)" : path;
}

bool InView(const Camera& cam, const Vector3& p) {
  const Vector3 v = cam.WorldToViewportPoint(p);
  // Viewport coordinates run from 0 to 1 across the screen, and a point exactly on the edge counts
  // as visible. The depth test is needed because a point behind the camera can still project into
  // that range.
  return v.z > cam.nearClipPlane && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

// The game scene's main camera and level parent, made live on their own: the rest of the scene
// (managers, every other level) stays out, so one broken level cannot hide behind another.
Transform* LoadStage(Report& report) {
  const std::string display = std::string("content/") + kGameScene;
  const json scene = ObjectLoader::ReadJson(ContentPath(kGameScene), display);
  // Without a list of objects there is no stage to build, so this throws and ends the check
  // instead of adding a line and going on.
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
    throw LoadError(display + ": expected {\"objects\": [...]}");
  json picked = json::array();
  std::string parentRoot, parentRest;
  for (const json& o : scene["objects"]) {
    // value() throws on anything but a JSON object, so other entries are skipped first.
    if (!o.is_object()) continue;
    // The scene's own pits come along because CheckBounded casts its rays through the whole
    // physics world, where a pit outside the level counts as well.
    if (o.value("tag", "") == "MainCamera" || o.value("tag", "") == "Pit") picked.push_back(o);
    for (const json& c : o.value("components", json::array()))
      if (c.is_object() && c.value("type", "") == "LevelManager" && c.contains("levelTrans") &&
          c["levelTrans"].is_object() && c["levelTrans"].value("ref", "") != "") {
        const std::string ref = c["levelTrans"]["ref"].get<std::string>();
        // Splits the reference at its first slash: "A/B/C" gives the root "A" and the rest "B/C".
        // With no slash, find() returns npos, the whole reference is the root and the rest stays
        // empty.
        parentRoot = ref.substr(0, ref.find('/'));
        parentRest = ref.size() > parentRoot.size() ? ref.substr(parentRoot.size() + 1) : "";
      }
  }
  if (picked.empty()) report.Add(display + " has no object tagged \"MainCamera\"");
  // A second pass, since the LevelManager that names the parent may stand after the parent in the
  // list. An object tagged "MainCamera" was picked in the first pass and would otherwise be loaded
  // twice.
  for (const json& o : scene["objects"])
    if (o.is_object() && !parentRoot.empty() && o.value("name", "") == parentRoot && o.value("tag", "") != "MainCamera")
      picked.push_back(o);

  // The loader reads files; the picked objects go through a scratch one.
  const auto scratch = std::filesystem::temp_directory_path() /
                       ("hw_levelcheck_" + std::to_string(::getpid()) + "_stage.json");
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the loader opens the file. The process id in the name keeps two checkers running at once from
  // overwriting each other's file.
  std::ofstream(scratch) << json{{"objects", picked}}.dump();
  std::vector<GameObject*> roots;
  try {
    roots = ObjectLoader::LoadSceneFile(scratch.string(), display);
  } catch (...) {
    // The scratch file goes away on failure too; the error travels on to Problems(), which turns
    // it into a line.
    std::filesystem::remove(scratch);
    throw;
  }
  std::filesystem::remove(scratch);
  World::AttachTrees(roots);
  for (GameObject* root : roots)
    if (root->name == parentRoot) {
      // The reference had no slash, so the root itself is the parent.
      if (parentRest.empty()) return root->transform();
      if (Transform* t = root->transform()->Find(parentRest)) return t;
    }
  // The reference led to no object; Problems() then hands null to Instantiate as the parent.
  return nullptr;
}

template <class T>
std::vector<T*> Under(GameObject* root) {
  return root->GetComponentsInChildren<T>(true);
}

// A rope with a missing part is still checked further, so one pass can give several lines for it.
// Without a camera the view test is left out.
void CheckRopes(Report& report, GameObject* level, const Camera* cam) {
  for (TQRope::TQRope* rope : Under<TQRope::TQRope>(level)) {
    const std::string name = "rope " + Quoted(PathOf(rope->transform(), level->transform()));
    if (!rope->startPoint) report.Add(name + " has no start point");
    else if (!rope->startPoint->GetComponent<Rigidbody>()) report.Add(name + ": its start point has no rigid body");
    if (!rope->endPoint) report.Add(name + " has no end point");
    else if (!rope->endPoint->GetComponent<Rigidbody>()) report.Add(name + ": its end point has no rigid body");
    if (!rope->piecePrefab) report.Add(name + " has no segment template (piecePrefab)");
    if (!rope->canCut) report.Add(name + " can never be cut (canCut is false)");
    if (rope->pieces.empty()) {
      report.Add(name + " built no segments");
      // A rope without segments would also fail the view test below and be reported twice for one
      // cause.
      continue;
    }
    // One segment in view is enough; a rope may run off the screen for the rest of its length.
    bool seen = false;
    for (const auto& piece : rope->pieces)
      if (piece && cam && InView(*cam, piece->position())) seen = true;
    if (cam && !seen) report.Add(name + " is out of camera view");
  }
}

// Tags the boy and the route rely on, on colliders of the right kind.
void CheckTags(Report& report, GameObject* level, LayerMask groundRays) {
  const int groundLayer = LayerMask::NameToLayer("Ground");
  for (Collider* c : Under<Collider>(level)) {
    GameObject* go = c->gameObject();
    const std::string name = Quoted(PathOf(go->transform(), level->transform()));
    // The four tags that mark triggers along the boy's way; the two tests below apply to them
    // alone.
    const bool routeTag = go->CompareTag("Point") || go->CompareTag("DoorDestPoint") ||
                          go->CompareTag("LastDestPoint") || go->CompareTag("Jumper");
    if (routeTag && !c->isTrigger()) report.Add(name + " is tagged " + Quoted(go->tag) + " but is not a trigger");
    // The mask is the boy's own groundLayer, handed in by CheckCharacter, so the test follows
    // whatever layers that boy is set up with.
    if (routeTag && groundRays.Contains(go->layer))
      report.Add(name + " is on a layer the boy's ground rays see (" + LayerMask::LayerToName(go->layer) + ")");
    if (go->CompareTag("Pit") && c->isTrigger())
      report.Add(name + " is tagged \"Pit\" but is a trigger (the boy dies on contact, not on entering)");
    // Triggers tagged "Ground" are exempt; only solid ground has to be on the layer.
    if (go->CompareTag("Ground") && go->layer != groundLayer && !c->isTrigger())
      report.Add(name + " is tagged \"Ground\" but is not on the \"Ground\" layer");
  }
}

// Returns early where a missing part would leave the later tests nothing to look at, so a level
// without a route gets one line here and not a string of follow-up ones.
void CheckRoute(Report& report, GameObject* level, Character& boy, const Camera* cam) {
  const Transform* root = level->transform();
  auto* movement = boy.GetComponent<CharacterMovement>();
  if (!movement) {
    report.Add("the character has no CharacterMovement, so he never runs");
    return;
  }
  if (movement->destPoints.empty()) {
    report.Add("the character's route (destPoints) is empty");
    return;
  }
  for (size_t i = 0; i < movement->destPoints.size(); ++i)
    if (!movement->destPoints[i]) report.Add("route point " + std::to_string(i) + " does not resolve");
  Transform* last = movement->destPoints.back();
  // An unresolved last point was already reported by the loop above.
  if (!last) return;
  Collider* trigger = last->GetComponent<Collider>();
  // The null test stands before isTrigger() so that a last point without a collider is reported,
  // not dereferenced.
  if (!last->gameObject()->CompareTag("LastDestPoint") || !trigger || !trigger->isTrigger())
    report.Add("the route ends on " + Quoted(PathOf(last, root)) +
               ", not on a trigger tagged \"LastDestPoint\": the level cannot be won");
  if (cam && !InView(*cam, last->position()))
    report.Add("the final destination " + Quoted(PathOf(last, root)) + " is out of camera view");

  // Jump points are demanded only when the level holds a "Jumper" trigger, but entries that are
  // present must resolve either way.
  bool hasJumper = false;
  for (Collider* c : Under<Collider>(level))
    if (c->gameObject()->CompareTag("Jumper")) hasJumper = true;
  if (hasJumper && movement->jumpPoints.empty()) report.Add("a \"Jumper\" trigger but the character has no jump points");
  for (size_t i = 0; i < movement->jumpPoints.size(); ++i)
    if (!movement->jumpPoints[i]) report.Add("jump point " + std::to_string(i) + " does not resolve");
}

// Something tagged "Pit" must lie under every part of the level and well beyond its sides, or a
// boy who falls or flies off it never loses.
void CheckBounded(Report& report, GameObject* level) {
  constexpr float kBeyond = 30;  // how far out to the sides a fall must still end in a pit
  const Transform* root = level->transform();
  for (Collider* c : Under<Collider>(level)) {
    // Triggers are not solid, so only the other colliders stand for the parts a boy could fall
    // from.
    if (c->isTrigger()) continue;
    const Vector3 p = c->transform()->position();
    // Three rays go down per collider, from its transform's position and from 30 to either side: a
    // part at x = 4 is tested at 4, -26 and 34.
    for (const float dx : {0.0f, -kBeyond, kBeyond}) {
      bool caught = false;
      // Takes in all hits along the ray, since the collider itself or other parts may lie between
      // the start and the pit. A pit more than 1000 below is not found.
      for (const RaycastHit& hit : Physics::RaycastAll(p + Vector3::right * dx, Vector3::down, 1000.0f, Physics::AllLayers))
        if (hit.collider && hit.collider->CompareTag("Pit") && !hit.collider->isTrigger()) caught = true;
      if (!caught) {
        report.Add(fmt::format("nothing tagged \"Pit\" below {} ({:+.0f} along x): the boy can leave the world without losing",
                               Quoted(PathOf(c->transform(), root)), dx));
        // Stops at the first gap: a missing pit would otherwise give up to three lines for each
        // solid collider.
        return;
      }
    }
  }
}

// Every rope he is said to hang from is tied to him, and every rope tied to him is listed:
// he only counts a listed rope when he decides whether he is free.
void CheckTies(Report& report, GameObject* level, Character& boy) {
  const Transform* root = level->transform();
  // Ropes and joints are matched through the rigid body at the rope's end. With the boy tied to A
  // and B while connectedRopes lists A and C, the first loop over ropes reports C and the second
  // reports B.
  std::set<const Rigidbody*> tiedTo;
  // A joint without a connected body is not tied to a rope and is passed over.
  for (Joint* j : boy.GetComponents<Joint>())
    if (j->connectedBody()) tiedTo.insert(j->connectedBody());
  std::set<const Rigidbody*> listedEnds;
  for (size_t i = 0; i < boy.connectedRopes.size(); ++i) {
    TQRope::TQRope* rope = boy.connectedRopes[i];
    if (!rope) {
      report.Add("connected rope " + std::to_string(i) + " does not resolve");
      continue;
    }
    const Rigidbody* end = rope->endPoint ? rope->endPoint->GetComponent<Rigidbody>() : nullptr;
    if (!end) continue;  // reported with the ropes
    listedEnds.insert(end);
    if (!tiedTo.count(end))
      report.Add("rope " + Quoted(PathOf(rope->transform(), root)) + " is a connected rope but no joint ties its end point to the boy");
  }
  for (TQRope::TQRope* rope : Under<TQRope::TQRope>(level)) {
    const Rigidbody* end = rope->endPoint ? rope->endPoint->GetComponent<Rigidbody>() : nullptr;
    // Covers ropes of this level only; a joint to a body that ends no rope is not reported.
    if (end && tiedTo.count(end) && !listedEnds.count(end))
      report.Add("the boy is tied to rope " + Quoted(PathOf(rope->transform(), root)) + ", which connectedRopes does not list");
  }
}

void CheckCharacter(Report& report, GameObject* level, const Camera* cam) {
  const std::vector<Character*> boys = Under<Character>(level);
  if (boys.empty()) {
    report.Add("no character: the level has no object with a Character component");
    return;
  }
  if (boys.size() > 1) report.Add(std::to_string(boys.size()) + " characters; a level holds one");
  // With several characters, the remaining checks look at the first one only.
  Character& boy = *boys.front();
  if (!boy.gameObject()->CompareTag("Player")) report.Add("the character's object is not tagged \"Player\"");
  if (!boy.m_Rigidbody) report.Add("the character has no rigid body (m_Rigidbody)");
  if (boy.groundLayer.value == 0) report.Add("the character's ground layer mask is empty: he never lands");
  CheckTies(report, level, boy);
  CheckRoute(report, level, boy, cam);
  if (cam) {
    // Both ends of his reach must be in view: feet on screen with the hands above the top edge
    // still counts as out of view.
    const Vector3 feet = boy.transform()->position();
    const Vector3 hands = feet + Vector3::up * kHandsHeight;
    if (!InView(*cam, feet) || !InView(*cam, hands)) {
      const Vector3 v = cam->WorldToViewportPoint(feet);
      // Behind the near plane the viewport x and y say nothing useful about where he is, so that
      // case gets its own wording without numbers.
      report.Add(v.z <= cam->nearClipPlane
                     ? std::string("the boy is out of camera view (behind the camera)")
                     : fmt::format("the boy is out of camera view (viewport {:.2f}, {:.2f} at his feet)", v.x, v.y));
    }
  }
  CheckTags(report, level, boy.groundLayer);
}

}  // namespace

std::vector<std::string> LevelCheck::Problems(const std::string& file, const RunOptions& run) {
  Report report{file, {}};
  // World, content path, clock mode, random state and preferences are global, so they are set
  // before anything loads. Each call starts from an empty world and does not put the earlier
  // settings back.
  World::Reset();
  if (!run.contentDir.empty()) Application::contentPath = run.contentDir;
  Application::headless = true;
  Time::realtimeFromClock = false;
  Random::InitState(run.seed);
  PlayerPrefs::UseMemory();  // a check stores nothing

  // Warnings and errors the level raises while it loads and builds are problems too.
  Debug::SetSink(
      [&report](LogType type, const std::string& line) {
        // The sink holds a reference to the local report, so it must be taken off again before
        // this function returns. Plain log lines are not problems and are dropped.
        if (type != LogType::Log) report.Add(line);
      },
      true);
  try {
    Runner::LoadConfig();
    Transform* parent = LoadStage(report);
    GameObject* tpl = Templates::LoadFile(file);
    GameObject* level = Object::Instantiate(tpl, parent);
    // Refused before building: a level asking for millions of segments would never finish.
    if (const auto limits = LevelLimits::BeforeBuild(level); !limits.empty()) throw LoadError(file + ": " + limits.front());
    // The first frame builds the ropes and starts the boy; the second lets the joints settle in.
    World::Frame(Time::fixedDeltaTime);
    // CheckTies, CheckRopes and CheckBounded read the joints, segments and colliders as these two
    // frames leave them.
    World::Frame(Time::fixedDeltaTime);
    // May be null when the scene has no camera; the checks then skip their view tests and still do
    // the rest.
    const Camera* cam = Camera::main();
    CheckCharacter(report, level, cam);
    CheckRopes(report, level, cam);
    for (const std::string& line : HazardCheck::Problems(level)) report.Add(line);
    for (const std::string& line : LevelLimits::ZeroSizeColliders(level)) report.Add(line);
    CheckBounded(report, level);
  } catch (const LoadError& e) {
    // Caught apart from other exceptions because its text already starts with the file name, which
    // Add would put in front a second time.
    report.lines.push_back(e.what());  // already "<file>: <json path>: <what>"
  } catch (const std::exception& e) {
    report.Add(e.what());
  }
  // Reached after a failure as well, since both handlers above only record the error. Lines
  // gathered before the failure are kept.
  Debug::ResetSink();
  return report.lines;
}

int LevelCheck::Run(const std::string& file, std::ostream& out, const RunOptions& run) {
  const std::vector<std::string> problems = Problems(file, run);
  for (const std::string& line : problems) out << line << '\n';
  if (problems.empty()) out << file << ": ok\n";
  // Meant as a process exit code: 0 for a level without problems, 1 otherwise.
  return problems.empty() ? 0 : 1;
}
