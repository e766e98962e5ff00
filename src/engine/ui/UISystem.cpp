/*
 * Turns pointer input into hover state and handler calls on UI objects. Each frame starts by
 * laying out the canvases and polling input, which leads to PointerDown, PointerMove or Release;
 * these find their object through RaycastAll, whose first entry is the topmost graphic. The object
 * chosen at the press is kept in press_ until the release, which decides whether it was a click.
 * Two release flags keep consumed_ set until game code has had a frame to see it.
 */
#include "engine/ui/UISystem.h"

#include "engine/input/Input.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace {
// The comma expression runs the registration while globals are initialised; the resulting true
// only gives the constant a value.
const bool registered = (World::RegisterSystemFactory([] { return std::make_unique<UISystem>(); }), true);

template <class I>
std::vector<I*> HandlersOn(GameObject* go) {
  std::vector<I*> out;
  for (const auto& c : go->components())
    if (auto* h = dynamic_cast<I*>(c.get()); h && c->isActiveAndEnabled() && !c->destroyRequested()) out.push_back(h);
  return out;
}

// The nearest object from `go` upwards with a live handler of that kind.
template <class I>
GameObject* FindHandler(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (!HandlersOn<I>(t->gameObject()).empty()) return t->gameObject();
  return nullptr;
}
}  // namespace

UISystem* UI::system() { return World::GetSystem<UISystem>(); }
bool UI::PointerOverUI() {
  const UISystem* s = system();
  return s && s->pointerOverUI();
}
bool UI::PointerConsumed() {
  const UISystem* s = system();
  return s && s->pointerConsumed();
}

std::vector<Graphic*> UISystem::RaycastAll(Vector2 screenPoint) {
  // Hit tests depend on the rectangles, so pending layout has to be applied first.
  Canvas::ForceUpdateCanvases();
  std::vector<Graphic*> hits;
  const std::vector<Canvas*> canvases = Canvas::DrawOrder();
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    const std::vector<Graphic*> graphics = (*c)->GraphicsInDrawOrder();
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
      if ((*g)->raycastTarget && !(*g)->destroyRequested() && (*g)->Raycast(screenPoint)) hits.push_back(*g);
  }
  return hits;
}

void UISystem::UpdateHover(Vector2 screenPoint) {
  const std::vector<Graphic*> hits = RaycastAll(screenPoint);
  GameObject* top = hits.empty() ? nullptr : hits.front()->gameObject();
  overUI_ = top != nullptr;
  hovered_ = held_ || trackHover ? top : nullptr;
}

void UISystem::PointerDown(Vector2 screenPoint) {
  position_ = pressPosition_ = screenPoint;
  held_ = true;
  releasedThisFrame_ = releaseSeen_ = false;
  const std::vector<Graphic*> hits = RaycastAll(screenPoint);
  GameObject* hit = hits.empty() ? nullptr : hits.front()->gameObject();
  // Any raycast target consumes the press, even one with no handler above it, so a bare panel
  // still shields the game.
  overUI_ = consumed_ = hit != nullptr;
  hovered_ = hit;
  pressHit_ = hit;
  if (selected_ && selected_.get() != hit) selected_ = nullptr;
  GameObject* target = FindHandler<IPointerDownHandler>(hit);
  // Without a down handler the click handler is remembered instead, since Release clicks only the
  // object held in press_.
  if (!target) target = FindHandler<IPointerClickHandler>(hit);
  press_ = target;
  if (!target) return;
  PointerEventData e{screenPoint, pressPosition_, target, hit, nullptr, 0};
  for (IPointerDownHandler* h : HandlersOn<IPointerDownHandler>(target)) h->OnPointerDown(e);
}

void UISystem::PointerMove(Vector2 screenPoint) {
  position_ = screenPoint;
  UpdateHover(screenPoint);
}

void UISystem::PointerCancel() { Release(position_, false); }

void UISystem::PointerUp(Vector2 screenPoint) { Release(screenPoint, true); }

void UISystem::Release(Vector2 screenPoint, bool mayClick) {
  position_ = screenPoint;
  const std::vector<Graphic*> hits = RaycastAll(screenPoint);
  GameObject* hit = hits.empty() ? nullptr : hits.front()->gameObject();
  GameObject* pressed = press_.get();
  held_ = false;
  releasedThisFrame_ = true;
  overUI_ = hit != nullptr;
  hovered_ = trackHover ? hit : nullptr;
  press_ = nullptr;
  pressHit_ = nullptr;
  if (!pressed) return;
  PointerEventData e{screenPoint, pressPosition_, pressed, hit, nullptr, 1};
  for (IPointerUpHandler* h : HandlersOn<IPointerUpHandler>(pressed)) h->OnPointerUp(e);
  // Pressing a button and sliding off before letting go sends OnPointerUp but no click, because
  // the handler found from the release point is another object or none.
  if (mayClick && FindHandler<IPointerClickHandler>(hit) == pressed)
    for (IPointerClickHandler* h : HandlersOn<IPointerClickHandler>(pressed)) h->OnPointerClick(e);
}

void UISystem::OnFrameStart() {
  // A consumed press stays consumed through the frame whose game code sees its release.
  if (releaseSeen_) {
    // A release polled in frame 5 is marked seen by OnPostUpdate of frame 5 and cleared here in
    // frame 6. One made after that OnPostUpdate lasts through frame 6 and is cleared in frame 7.
    releaseSeen_ = releasedThisFrame_ = false;
    if (!held_) consumed_ = false;
  }
  Canvas::ForceUpdateCanvases();
  PollInput();
}

// The primary pointer drives the UI; a press of any pointer that lands on the UI is hidden
// from the game until it is released.
void UISystem::PollInput() {
  for (const PointerState& p : Input::pointers()) {
    if (p.id == 0) continue;
    if (p.pressed && !RaycastAll(p.pressPosition).empty()) Input::Swallow(p.id);
  }
  const PointerState* p = Input::pointer(0);
  if (!p) {
    if (trackHover && !held_) PointerMove(Vector2(Input::mousePosition().x, Input::mousePosition().y));
    return;
  }
  if (p->pressed) {
    PointerDown(p->pressPosition);
    // Pressed and moved within one frame: the press is tested where it began, then the hover
    // follows.
    if (!(p->position == p->pressPosition)) PointerMove(p->position);
  } else if (p->held && (p->deltaPosition.x != 0 || p->deltaPosition.y != 0)) {
    PointerMove(p->position);
  }
  if (p->released && held_) {
    if (p->phase == TouchPhase::Canceled) PointerCancel();
    else PointerUp(p->position);
  }
  // Repeated on each polled frame of the press; consumed_ is still set on the release frame, so
  // the release is hidden too.
  if (consumed_ && (p->held || p->released)) Input::Swallow(0);
}

void UISystem::OnPostUpdate() {
  if (releasedThisFrame_) releaseSeen_ = true;
  // Walked on a copy in case a refresh changes the list; kept between frames to spare the heap.
  static std::vector<Button*> buttons;
  buttons.assign(Button::All().begin(), Button::All().end());
  for (Button* b : buttons)
    if (b->isActiveAndEnabled()) b->RefreshState(false);
  buttons.clear();
  Graphic::TickFades(Time::deltaTime, Time::unscaledDeltaTime);
}

void UISystem::OnRender() { Canvas::ForceUpdateCanvases(); }

// A touch that outlasts the scene is forgotten: with held_ false its release reaches no handler,
// and with consumed_ false PollInput stops renewing its Swallow.
void UISystem::OnSceneUnload() {
  press_ = pressHit_ = hovered_ = selected_ = nullptr;
  held_ = overUI_ = consumed_ = releasedThisFrame_ = releaseSeen_ = false;
}
