#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <utility>

namespace zevaro::canvas {

// The results of the last few calls of a costly function, kept with their
// arguments: drawing and printing ask for the same few values (a pen width,
// a bar colour) for every shape.
template <class Key, class Value, std::size_t Size>
class RecentResults {
 public:
  template <class Compute>
  Value get(const Key& key, Compute compute) {
    for (const auto& known : known_)
      if (known && known->first == key) return known->second;
    Value value = compute(key);
    known_[next_] = std::pair<Key, Value>(key, value);
    next_ = (next_ + 1) % Size;
    return value;
  }

 private:
  std::array<std::optional<std::pair<Key, Value>>, Size> known_;
  std::size_t next_ = 0;
};

}  // namespace zevaro::canvas
