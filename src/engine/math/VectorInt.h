/*
 * Exact integer coordinates in two and three dimensions, with component-wise arithmetic and a
 * one-way implicit path to the float vectors. Passing one where a float vector is expected
 * converts it; nothing here converts back, so rounding is the caller's decision. Sums and products
 * must fit in int, since signed overflow is undefined.
 */
#pragma once

#include "engine/math/Vector3.h"

// Integer grid coordinates. Both convert implicitly to their float vectors.
struct Vector2Int {
  int x = 0;
  int y = 0;

  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}

  static const Vector2Int zero, one;

  // A float holds whole numbers exactly up to 2^24; beyond that neighbours can merge, as 16777217
  // becomes 16777216.
  constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

  constexpr Vector2Int& operator+=(Vector2Int o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2Int& operator-=(Vector2Int o) { x -= o.x; y -= o.y; return *this; }

  friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2Int operator-(Vector2Int a) { return {-a.x, -a.y}; }
  friend constexpr Vector2Int operator*(Vector2Int a, int s) { return {a.x * s, a.y * s}; }
  // Exact, unlike the tolerant comparison of the float vectors.
  friend constexpr bool operator==(Vector2Int a, Vector2Int b) { return a.x == b.x && a.y == b.y; }
};

struct Vector3Int {
  int x = 0;
  int y = 0;
  int z = 0;

  constexpr Vector3Int() = default;
  constexpr Vector3Int(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}

  static const Vector3Int zero, one;

  // Lets a grid position go straight into Vector3 functions such as Distance.
  constexpr operator Vector3() const {
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  }

  constexpr Vector3Int& operator+=(Vector3Int o) { x += o.x; y += o.y; z += o.z; return *this; }
  constexpr Vector3Int& operator-=(Vector3Int o) { x -= o.x; y -= o.y; z -= o.z; return *this; }

  friend constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3Int operator-(Vector3Int a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3Int operator*(Vector3Int a, int s) { return {a.x * s, a.y * s, a.z * s}; }
  // Compares two integer vectors exactly. Against a Vector3 this one is converted instead, and the
  // comparison with a 1e-5 tolerance applies.
  friend constexpr bool operator==(Vector3Int a, Vector3Int b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  }
};

// Defined outside the structs because each type is incomplete within its own body.
inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
