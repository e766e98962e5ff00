#pragma once
// Data-file codec for Rect: [x, y, width, height]. Defined in Camera.cpp.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Rect.h"

class LoadContext;
struct CloneMap;
template <class T, class Enable>
struct FieldCodec;

template <>
struct FieldCodec<Rect, void> {
  static void Load(Rect& v, const nlohmann::json& j, LoadContext& ctx);
  static void Remap(Rect&, const CloneMap&) {}
  static std::string Kind() { return "a rectangle [x, y, width, height]"; }
};
