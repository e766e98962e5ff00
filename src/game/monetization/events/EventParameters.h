#pragma once
// One analytics record's parameters: text keys mapped to a 32-bit integer, a double or a text,
// kept in insertion order (the order the dashboards show them in).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace VantorelMonetization::EventsTracking {

using EventValue = std::variant<std::int32_t, double, std::string>;

class EventParameters {
 public:
  using Entry = std::pair<std::string, EventValue>;

  EventParameters() = default;
  EventParameters(std::initializer_list<Entry> entries) : entries_(entries) {}

  // A key given twice keeps its first place and takes the new value.
  EventParameters& Add(std::string_view key, EventValue value) {
    for (auto& e : entries_)
      if (e.first == key) {
        e.second = std::move(value);
        return *this;
      }
    entries_.emplace_back(std::string(key), std::move(value));
    return *this;
  }
  EventParameters& Add(std::string_view key, const char* text) {
    return Add(key, EventValue(std::string(text)));
  }
  EventParameters& Add(std::string_view key, std::string_view text) {
    return Add(key, EventValue(std::string(text)));
  }
  EventParameters& Add(std::string_view key, const std::string& text) {
    return Add(key, EventValue(text));
  }

  const EventValue* Find(std::string_view key) const {
    for (const auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace VantorelMonetization::EventsTracking
