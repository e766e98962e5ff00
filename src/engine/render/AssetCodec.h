#pragma once
// Data-file codecs for assets named by text ("mainTexture": "rope_red"). Declared beside each
// asset type so that any component reflecting such a field finds them; defined in the asset's
// .cpp file.
#include <string>

#include <nlohmann/json_fwd.hpp>

class LoadContext;
struct CloneMap;

template <class T, class Enable>
struct FieldCodec;

#define HW_NAMED_ASSET_CODEC(T, KIND)                                          \
  template <>                                                                  \
  struct FieldCodec<T*, void> {                                                \
    static void Load(T*& v, const nlohmann::json& j, LoadContext& ctx);        \
    static void Remap(T*&, const CloneMap&) {}                                 \
    static std::string Kind() { return KIND; }                                 \
  };
