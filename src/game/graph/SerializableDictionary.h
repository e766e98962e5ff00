#pragma once
// A dictionary stored as an ordered list of pairs (what a serializer can keep), with a key ->
// position map built lazily from the list on first use and after every load.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ZVL::Utilities {

template <class K, class V>
struct SerializableKeyValuePair {
  K Key{};
  V Value{};
  void SetValue(V value) { Value = std::move(value); }
  bool operator==(const SerializableKeyValuePair&) const = default;
};

template <class K, class V>
class SerializableDictionary {
 public:
  using Pair = SerializableKeyValuePair<K, V>;

  SerializableDictionary() = default;
  // Copies every pair; a missing source is an argument error.
  explicit SerializableDictionary(const SerializableDictionary* other) {
    if (!other) throw std::invalid_argument("The passed dictionary is null.");
    for (const Pair& p : other->list) Add(p.Key, p.Value);
  }

  // The stored form. Code that replaces it (a load) calls OnAfterDeserialize.
  std::vector<Pair> list;

  void OnAfterDeserialize() { positions_.reset(); }

  void Add(const K& key, const V& value) {
    auto& pos = Positions();
    if (pos.count(key)) throw std::invalid_argument("An element with the same key already exists in the dictionary.");
    pos[key] = list.size();
    list.push_back(Pair{key, value});
  }
  // Indexer read: a missing key is an error.
  const V& operator[](const K& key) const {
    auto& pos = Positions();
    auto it = pos.find(key);
    if (it == pos.end()) throw std::out_of_range("The given key was not present in the dictionary.");
    return list[it->second].Value;
  }
  // Indexer write: replaces an existing value or appends a new pair.
  void Set(const K& key, const V& value) {
    auto& pos = Positions();
    if (auto it = pos.find(key); it != pos.end()) {
      list[it->second].SetValue(value);
      return;
    }
    pos[key] = list.size();
    list.push_back(Pair{key, value});
  }
  bool ContainsKey(const K& key) const { return Positions().count(key) != 0; }
  bool TryGetValue(const K& key, V& value) const {
    auto& pos = Positions();
    auto it = pos.find(key);
    if (it == pos.end()) {
      value = V{};
      return false;
    }
    value = list[it->second].Value;
    return true;
  }
  int Count() const { return static_cast<int>(list.size()); }
  bool IsReadOnly() const { return false; }
  void Clear() {
    list.clear();
    Positions().clear();
  }
  bool Contains(const Pair& pair) const {
    auto& pos = Positions();
    auto it = pos.find(pair.Key);
    return it != pos.end() && list[it->second].Value == pair.Value;
  }
  void CopyTo(std::vector<Pair>& array, int arrayIndex) const {
    if (arrayIndex < 0 || static_cast<size_t>(arrayIndex) > array.size() ||
        array.size() - static_cast<size_t>(arrayIndex) < list.size())
      throw std::out_of_range("The array is too small for the dictionary's pairs.");
    for (size_t i = 0; i < list.size(); ++i) array[static_cast<size_t>(arrayIndex) + i] = list[i];
  }
  bool Remove(const Pair& pair) { return Contains(pair) && Remove(pair.Key); }
  // Removes the pair and renumbers every later one.
  bool Remove(const K& key) {
    auto& pos = Positions();
    auto it = pos.find(key);
    if (it == pos.end()) return false;
    const size_t at = it->second;
    pos.erase(it);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    for (size_t i = at; i < list.size(); ++i) pos[list[i].Key] = i;
    return true;
  }
  std::vector<K> Keys() const {
    std::vector<K> keys;
    keys.reserve(list.size());
    for (const Pair& p : list) keys.push_back(p.Key);
    return keys;
  }
  std::vector<V> Values() const {
    std::vector<V> values;
    values.reserve(list.size());
    for (const Pair& p : list) values.push_back(p.Value);
    return values;
  }
  // Position of a key in the list, for diagnostics and tests; -1 when absent.
  int PositionOf(const K& key) const {
    auto& pos = Positions();
    auto it = pos.find(key);
    return it == pos.end() ? -1 : static_cast<int>(it->second);
  }
  auto begin() const { return list.begin(); }
  auto end() const { return list.end(); }

 private:
  std::unordered_map<K, size_t>& Positions() const {
    if (!positions_) {
      positions_.emplace();
      for (size_t i = 0; i < list.size(); ++i) (*positions_)[list[i].Key] = i;
    }
    return *positions_;
  }
  mutable std::optional<std::unordered_map<K, size_t>> positions_;
};

}  // namespace ZVL::Utilities
