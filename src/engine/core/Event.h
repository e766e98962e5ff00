#pragma once
// Callback lists: invoked in subscription order and only when not empty. An invocation works
// on a snapshot, so handlers may subscribe or unsubscribe (themselves or others) while it runs;
// the change applies from the next invocation.
#include <array>
#include <cstring>
#include <functional>
#include <vector>

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns a token for Remove(token).
  int Add(Handler fn) {
    entries_.push_back({nullptr, {}, ++nextToken_, std::move(fn)});
    return nextToken_;
  }
  template <class T>
  void Add(T* obj, void (T::*method)(Args...)) {
    entries_.push_back({obj, KeyOf(method), ++nextToken_,
                        [obj, method](Args... a) { (obj->*method)(a...); }});
  }
  // Removes the most recent matching subscription, as multicast delegates do.
  template <class T>
  void Remove(T* obj, void (T::*method)(Args...)) {
    auto key = KeyOf(method);
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
      if (it->owner == obj && it->key == key) {
        entries_.erase(std::next(it).base());
        return;
      }
  }
  void Remove(int token) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->token == token) {
        entries_.erase(it);
        return;
      }
  }
  void Clear() { entries_.clear(); }
  bool empty() const { return entries_.empty(); }
  size_t count() const { return entries_.size(); }

  void Invoke(Args... args) const {
    if (entries_.empty()) return;
    std::vector<Handler> snapshot;
    snapshot.reserve(entries_.size());
    for (const auto& e : entries_) snapshot.push_back(e.fn);
    for (auto& fn : snapshot) fn(args...);
  }

 private:
  using Key = std::array<unsigned char, 2 * sizeof(void*)>;
  template <class M>
  static Key KeyOf(M method) {
    static_assert(sizeof(M) <= sizeof(Key));
    Key k{};
    std::memcpy(k.data(), &method, sizeof(M));
    return k;
  }
  struct Entry {
    const void* owner;
    Key key;
    int token;
    Handler fn;
  };
  std::vector<Entry> entries_;
  int nextToken_ = 0;
};
