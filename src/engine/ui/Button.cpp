/*
 * Keeps the list of enabled buttons, turns pointer events into a visual state and clicks into
 * calls, and loads the calls wired in data. Pressing and releasing change only pointerDown_ and
 * the UI system's selection; the tint follows when RefreshState next derives the state and finds
 * it differs from the one last applied. A click goes through Press, which looks up each wired
 * method by name at call time, so a target that has gone is skipped and a wrong name is logged.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/data/Reflect.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/UISystem.h"

namespace {
std::vector<Button*>& List() {
  static std::vector<Button*> list;
  return list;
}
}  // namespace

void ColorBlock::Reflect(Reflector<ColorBlock>& r) {
  r.Field("normalColor", &ColorBlock::normalColor)
      .Field("highlightedColor", &ColorBlock::highlightedColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("selectedColor", &ColorBlock::selectedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier)
      .Field("fadeDuration", &ColorBlock::fadeDuration);
}

Color ColorBlock::ColorOf(SelectionState state) const {
  switch (state) {
    case SelectionState::Normal: return normalColor;
    case SelectionState::Highlighted: return highlightedColor;
    case SelectionState::Pressed: return pressedColor;
    case SelectionState::Selected: return selectedColor;
    case SelectionState::Disabled: return disabledColor;
  }
  return normalColor;
}

void PersistentCall::Reflect(Reflector<PersistentCall>& r) {
  r.Field("target", &PersistentCall::target).Field("method", &PersistentCall::method).Field("arg", &PersistentCall::arg);
}

void FieldCodec<PersistentCall, void>::Load(PersistentCall& v, const nlohmann::json& j, LoadContext& ctx) {
  hw_codec::LoadStruct(StructInfo<PersistentCall>(), &v, j, ctx);
  // The checks need the loaded target and name, so a call without a target passes unchecked here.
  const Component* t = v.target.get();
  const TypeInfo* info = t ? t->typeInfo() : nullptr;
  const MethodInfo* m = info ? info->FindMethod(v.method) : nullptr;
  if (!m) return;  // an unknown method is reported when called
  if (v.arg && !m->takesInt()) {
    LoadContext::Scope s(ctx, "arg");
    ctx.Fail(info->name + "." + v.method + " takes no argument");
  }
  if (!v.arg && m->takesInt()) ctx.Fail(info->name + "." + v.method + " needs an integer \"arg\"");
}

void FieldCodec<PersistentCall, void>::Remap(PersistentCall& v, const CloneMap& map) {
  // Source and destination are the same value, so each field is rewritten in place through the
  // map.
  for (auto& f : StructInfo<PersistentCall>().fields) f->Copy(&v, &v, map);
}

void PersistentCall::Invoke(const Component* caller) const {
  Component* t = target.get();
  if (!t) return;  // the target is gone: nothing to call
  const TypeInfo* info = t->typeInfo();
  const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
  if (!m) {
    Debug::LogError("'" + (caller ? caller->name() : std::string("?")) + "': " + (info ? info->name : "component") +
                    " has no method \"" + method + "\" to call");
    return;
  }
  // Checked again because code can fill these public fields without going through Load.
  if (m->takesInt() != arg.has_value()) {
    Debug::LogError("'" + (caller ? caller->name() : std::string("?")) + "': " + info->name + "." + method +
                    (arg ? " takes no argument" : " needs an int argument"));
    return;
  }
  if (arg)
    m->callInt(t, *arg);
  else
    m->call(t);
}

void Button::Reflect(Reflector<Button>& r) {
  r.Field("interactable", &Button::interactable)
      .Field("transition", &Button::transition)
      .Field("colors", &Button::colors)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("onClick", &Button::onClickCalls)
      .Method("Press", &Button::Press);
}
HW_REGISTER_COMPONENT(Button)

const std::vector<Button*>& Button::All() { return List(); }

void Button::OnEnable() {
  auto& list = List();
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  pointerDown_ = false;
  RefreshState(true);
}

Button::~Button() { std::erase(List(), this); }

void Button::OnDisable() {
  std::erase(List(), this);
  pointerDown_ = false;
  // Deselects before the refresh below, which could otherwise still read Selected. Another
  // object's selection is left alone.
  if (UISystem* ui = UI::system(); ui && ui->selectedGameObject() == gameObject()) ui->SetSelectedGameObject(nullptr);
  RefreshState(true);
}

Graphic* Button::graphic() const { return targetGraphic ? targetGraphic.get() : graphic_.Get(gameObject()); }

// The order of the tests is the priority: a held button with interactable off reads Disabled, and
// a selected one under the pointer reads Selected, not Highlighted.
SelectionState Button::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  const UISystem* ui = UI::system();
  if (ui && ui->selectedGameObject() == gameObject()) return SelectionState::Selected;
  if (ui) {
    if (const GameObject* h = ui->hoveredGameObject())
      if (h->transform()->IsChildOf(transform()) && !ui->pointerHeld()) return SelectionState::Highlighted;
  }
  return SelectionState::Normal;
}

void Button::RefreshState(bool instant) {
  const SelectionState s = currentSelectionState();
  Graphic* g = graphic();
  // With a refresh every frame, going on from here would have CrossFadeColor reset the elapsed
  // time each time, and a 0.1 s fade would keep starting over.
  if (applied_ && s == appliedState_ && colors == appliedColors_ && g == appliedGraphic_) return;
  // Stored even without a graphic: one that appears later differs from appliedGraphic_ and is
  // tinted then.
  applied_ = true;
  appliedState_ = s;
  appliedColors_ = colors;
  appliedGraphic_ = g;
  if (!g || transition != SelectableTransition::ColorTint) return;
  g->CrossFadeColor(colors.ColorOf(s) * colors.colorMultiplier, instant ? 0.0f : colors.fadeDuration, true, true);
}

void Button::Press() {
  // OnPointerClick adds no checks of its own, so a button switched off between press and release
  // is stopped here.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  const auto calls = onClickCalls;  // a handler may change the list
  for (const PersistentCall& c : calls) c.Invoke(this);
  onClick.Invoke();
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  // While held, Pressed outranks the selection made below; after release the button reads
  // Selected.
  pointerDown_ = true;
  if (UISystem* ui = UI::system()) ui->SetSelectedGameObject(gameObject());
}

// No interactable test: a button switched off mid-press must still drop the flag, or it would read
// Pressed once switched on again.
void Button::OnPointerUp(const PointerEventData&) { pointerDown_ = false; }

void Button::OnPointerClick(const PointerEventData&) { Press(); }
