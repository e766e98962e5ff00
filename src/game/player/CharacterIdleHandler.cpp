/*
 * Feeds the animator's "IdleIndex" with a random clip number, once in Awake and again at each call
 * of the registered method IdleComplete. The codec above it reads the clip count, a one-byte
 * number, from JSON data.
 */
#include "game/player/CharacterIdleHandler.h"

#include <limits>

#include "engine/animation/Animator.h"
#include "engine/data/Reflect.h"

// One-byte counts in data: a whole number from 0 to 255.
template <>
struct FieldCodec<std::uint8_t> {
  static void Load(std::uint8_t& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_number_integer()) ctx.Fail("expected an integer, got " + JsonKind(j));
    // Read wide and checked before narrowing: 300 goes to Fail here, where a direct cast to one
    // byte would turn it into 44.
    const long long x = j.get<long long>();
    if (x < 0 || x > std::numeric_limits<std::uint8_t>::max()) ctx.Fail("expected 0 to 255, got " + j.dump());
    v = static_cast<std::uint8_t>(x);
  }
  static void Remap(std::uint8_t&, const CloneMap&) {}
  static std::string Kind() { return "a whole number from 0 to 255"; }
};

void CharacterIdleHandler::Reflect(Reflector<CharacterIdleHandler>& r) {
  r.Field("maximumIdleAnims", &CharacterIdleHandler::maximumIdleAnims)
      .Field("_animator", &CharacterIdleHandler::_animator)
      .Method("IdleComplete", &CharacterIdleHandler::IdleComplete);
}
HW_REGISTER_COMPONENT(CharacterIdleHandler)

void CharacterIdleHandler::Awake() {
  _animator = GetComponent<Animator>();
  IdleComplete();
}

void CharacterIdleHandler::IdleComplete() {
  // With no clips or no animator, "IdleIndex" keeps its value.
  if (maximumIdleAnims == 0 || !_animator) return;
  _animator->SetFloat("IdleIndex", static_cast<float>(Random::Range(0, static_cast<int>(maximumIdleAnims))));
}
