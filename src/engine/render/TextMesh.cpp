/*
 * Exposes the settings of world-space text to data files and registers the component, building on
 * the fields Renderer reflects, such as material and sorting order.
 */
#include "engine/render/TextMesh.h"

#include "engine/data/Reflect.h"

void TextMesh::Reflect(Reflector<TextMesh>& r) {
  r.Base<Renderer>()
      .Field("text", &TextMesh::text)
      .Field("font", &TextMesh::font)
      .Field("fontSize", &TextMesh::fontSize)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("lineSpacing", &TextMesh::lineSpacing)
      .Field("color", &TextMesh::color)
      .Field("anchor", &TextMesh::anchor)
      .Field("alignment", &TextMesh::alignment);
}
HW_REGISTER_COMPONENT(TextMesh)
