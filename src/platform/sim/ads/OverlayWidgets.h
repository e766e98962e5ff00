#pragma once
// Small builders for UI made in code (ad overlays, developer panels): a root canvas kept across
// scene loads, rectangles, labels and buttons in screen pixels.
#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;

namespace OverlayWidgets {

GameObject* NewRoot(const char* name, int sortingOrder);
RectTransform* Child(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 position, Vector2 size);
Image* Block(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
             Vector2 size, Color color, bool blocksPointer = true);
Text* Label(GameObject* parent, const char* name, const std::string& text, float fontSize, Vector2 position,
            Vector2 box, Color color = Color::white);
Button* ButtonWith(GameObject* parent, const char* name, const std::string& text, Vector2 anchorMin,
                   Vector2 anchorMax, Vector2 position, Vector2 size, Color color, std::function<void()> onClick);

}  // namespace OverlayWidgets
