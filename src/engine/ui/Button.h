#pragma once
// A clickable element. Its target graphic's tint follows the state (disabled, pressed, selected,
// highlighted, normal — in that priority), fading over fadeDuration seconds of real time.
// Clicks run the data-wired calls of "onClick" first, then the listeners added in code.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/data/EnumTraits.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
HW_ENUM_NAMES(SelectionState, {"Normal", 0}, {"Highlighted", 1}, {"Pressed", 2}, {"Selected", 3}, {"Disabled", 4})
enum class SelectableTransition { None = 0, ColorTint = 1 };
HW_ENUM_NAMES(SelectableTransition, {"None", 0}, {"ColorTint", 1})

struct ColorBlock {
  Color normalColor = Color::white;
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
  Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
  static void Reflect(Reflector<ColorBlock>& r);
  Color ColorOf(SelectionState state) const;
  friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

// A method registered with Reflector::Method on a component, called by name. A method taking one
// int gets "arg" from data; loading refuses an argument the method cannot take, or a missing one.
struct PersistentCall {
  Ref<Component> target;
  std::string method;
  std::optional<int> arg;
  static void Reflect(Reflector<PersistentCall>& r);
  void Invoke(const Component* caller) const;
};

template <class T, class Enable>
struct FieldCodec;
class LoadContext;
struct CloneMap;
template <>
struct FieldCodec<PersistentCall, void> {
  static void Load(PersistentCall& v, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(PersistentCall& v, const CloneMap& map);
  static std::string Kind() { return "a call {\"target\": ..., \"method\": \"Name\"}"; }
};

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  bool interactable = true;
  SelectableTransition transition = SelectableTransition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // empty: the graphic on this object
  Event<> onClick;
  std::vector<PersistentCall> onClickCalls;  // "onClick" in data

  static void Reflect(Reflector<Button>& r);
  void OnEnable() override;
  void OnDisable() override;
  ~Button() override;

  bool IsInteractable() const { return interactable; }
  SelectionState currentSelectionState() const;
  Graphic* graphic() const;
  // Clicks the button as a pointer would (nothing when disabled or not interactable).
  void Press();

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void OnPointerClick(const PointerEventData& eventData) override;

  // Applies the current state to the target graphic; the UI system calls it every frame.
  void RefreshState(bool instant = false);

  // Enabled buttons on active objects.
  static const std::vector<Button*>& All();

 private:
  bool pointerDown_ = false;
  bool applied_ = false;
  SelectionState appliedState_ = SelectionState::Normal;
  ColorBlock appliedColors_;
  const Graphic* appliedGraphic_ = nullptr;
  mutable ComponentCache<Graphic> graphic_;  // refreshed every frame
};
