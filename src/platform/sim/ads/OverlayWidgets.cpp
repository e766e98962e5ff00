/*
 * Builds UI objects in code by layering: Block and Label each start from a Child rectangle and add
 * one component, and ButtonWith puts a button and a centred label on a Block. Callers make a root
 * first, since the other builders parent their object to one passed in. The functions keep no
 * state of their own.
 */
#include "platform/sim/ads/OverlayWidgets.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace OverlayWidgets {

GameObject* NewRoot(const char* name, int order) {
  GameObject* go = GameObject::Create(name);
  go->AddComponent<RectTransform>();
  Canvas* canvas = go->AddComponent<Canvas>();
  canvas->sortingOrder = order;
  Object::DontDestroyOnLoad(go);
  return go;
}

RectTransform* Child(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 pivot, Vector2 position, Vector2 size) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetParent(parent->transform(), false);
  RectTransform* rt = go->AddComponent<RectTransform>();
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetPivot(pivot);
  // With both anchors at one point this is the rectangle's own size; with anchors {0,0} and {1,1}
  // a zero size fills the parent.
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

// The pivot is fixed at the centre, so pos places the middle: a 64 px button at {-50,-50} from the
// top right corner spans 18 to 82 px in from each edge.
Image* Block(GameObject* parent, const char* name, Vector2 aMin, Vector2 aMax, Vector2 pos, Vector2 size,
             Color color, bool blocksPointer) {
  RectTransform* rt = Child(parent, name, aMin, aMax, {0.5f, 0.5f}, pos, size);
  Image* img = rt->gameObject()->AddComponent<Image>();
  img->color = color;
  img->raycastTarget = blocksPointer;
  return img;
}

Text* Label(GameObject* parent, const char* name, const std::string& text, float size, Vector2 pos,
            Vector2 box, Color color) {
  RectTransform* rt = Child(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, box);
  Text* t = rt->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = color;
  // Text ignores the pointer, so a press on a button's label reaches the image under it.
  t->raycastTarget = false;
  return t;
}

Button* ButtonWith(GameObject* parent, const char* name, const std::string& text, Vector2 aMin,
                   Vector2 aMax, Vector2 pos, Vector2 size, Color color, std::function<void()> onClick) {
  Image* img = Block(parent, name, aMin, aMax, pos, size, color);
  Button* b = img->gameObject()->AddComponent<Button>();
  b->onClick.Add(std::move(onClick));
  Label(img->gameObject(), "Label", text, size.y * 0.5f, {0, 0}, size, Color::white);
  return b;
}

}  // namespace OverlayWidgets
