#pragma once
#include <vector>

#include "game/graph/SerializableDictionary.h"

namespace ZVL::Utilities::CollectionUtility {

// Appends value to the key's list, creating the list when the key is new.
template <class K, class V>
void AddItem(SerializableDictionary<K, std::vector<V>>& serializableDictionary, const K& key, const V& value) {
  std::vector<V> items;
  if (serializableDictionary.TryGetValue(key, items)) {
    items.push_back(value);
    serializableDictionary.Set(key, items);
  } else {
    serializableDictionary.Add(key, std::vector<V>{value});
  }
}

}  // namespace ZVL::Utilities::CollectionUtility
