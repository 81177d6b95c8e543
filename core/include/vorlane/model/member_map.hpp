// The members of a JSON object in insertion order: the object type of the core's Value.
//
// nlohmann's ordered_map keeps members as std::pair<const std::string, json> in a
// std::vector. That pair's move constructor may throw (its constant name can only be
// copied), so a growing vector copies every member instead of moving it, with all that
// is nested under it: an object built member by member copied its lines, cells and
// sub-objects each time it grew. This map keeps the same members and the same interface,
// but grows by moving its values, only the names being copied; if a name's copy throws,
// the values already moved go back, and the map is as it was.
//
// Names asked for as std::string are held as MemberNames (member_name.hpp): one pointer
// each, copied without allocating.
//
// It lives in a namespace of its own: a Value names this namespace among its associated
// ones, and argument-dependent lookup must find no second `member()` or `overlay()` there.
#pragma once

#include <algorithm>
#include <compare>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "vorlane/model/member_name.hpp"

namespace vorlane::members {

template <class AskedKey, class T, class IgnoredLess = std::less<AskedKey>,
          class AskedAllocator = std::allocator<std::pair<const AskedKey, T>>>
class MemberMap {
  using Key = std::conditional_t<std::is_same_v<AskedKey, std::string>, MemberName, AskedKey>;
  using Allocator = typename std::allocator_traits<AskedAllocator>::template rebind_alloc<std::pair<const Key, T>>;
  using Storage = std::vector<std::pair<const Key, T>, Allocator>;

 public:
  using key_type = Key;
  using mapped_type = T;
  using value_type = std::pair<const Key, T>;
  using allocator_type = Allocator;
  using size_type = typename Storage::size_type;
  using difference_type = typename Storage::difference_type;
  using reference = value_type&;
  using const_reference = const value_type&;
  using iterator = typename Storage::iterator;
  using const_iterator = typename Storage::const_iterator;
  // Names are compared as they come (a literal, a view or a string), without making a key.
  using key_compare = std::equal_to<>;

  MemberMap() noexcept(noexcept(Allocator())) = default;
  explicit MemberMap(const Allocator& alloc) noexcept : items_(alloc) {}
  template <class It>
  MemberMap(It first, It last, const Allocator& alloc = Allocator()) : items_(first, last, alloc) {}
  MemberMap(std::initializer_list<value_type> init, const Allocator& alloc = Allocator()) : items_(init, alloc) {}
  MemberMap(const MemberMap&) = default;
  MemberMap(MemberMap&&) noexcept = default;
  // Members cannot be assigned (their names are constant): a copy is made and swapped in.
  MemberMap& operator=(const MemberMap& other) {
    MemberMap copy(other);
    swap(copy);
    return *this;
  }
  MemberMap& operator=(MemberMap&& other) noexcept {
    items_.swap(other.items_);
    other.clear();
    return *this;
  }
  ~MemberMap() = default;

  iterator begin() noexcept { return items_.begin(); }
  iterator end() noexcept { return items_.end(); }
  const_iterator begin() const noexcept { return items_.begin(); }
  const_iterator end() const noexcept { return items_.end(); }
  const_iterator cbegin() const noexcept { return items_.cbegin(); }
  const_iterator cend() const noexcept { return items_.cend(); }

  size_type size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  size_type max_size() const noexcept { return items_.max_size(); }
  size_type capacity() const noexcept { return items_.capacity(); }
  void clear() noexcept { items_.clear(); }
  void swap(MemberMap& other) noexcept { items_.swap(other.items_); }
  value_type& back() { return items_.back(); }
  const value_type& back() const { return items_.back(); }

  // Room for `count` members, the present ones moved (their names copied).
  void reserve(size_type count) {
    if (count <= items_.capacity()) return;
    Storage larger(items_.get_allocator());
    larger.reserve(count);
    try {
      for (auto& item : items_) larger.emplace_back(item.first, std::move(item.second));
    } catch (...) {
      for (size_type i = 0; i < larger.size(); ++i) items_[i].second = std::move(larger[i].second);
      throw;
    }
    items_.swap(larger);
  }

  // Appends a member without looking for one of the same name: for a builder that knows its
  // names distinct (a reader checks its repeats once the object is whole).
  template <class... Args>
  value_type& emplace_back(Args&&... args) {
    if (items_.size() < items_.capacity()) return items_.emplace_back(std::forward<Args>(args)...);
    // Made before the members move, since the arguments may name one of them.
    value_type item(std::forward<Args>(args)...);
    reserve(items_.empty() ? 4 : 2 * items_.capacity());
    return items_.emplace_back(item.first, std::move(item.second));  // within capacity: no reallocation
  }

  template <class K>
  iterator find(const K& key) {
    auto it = items_.begin();
    for (; it != items_.end(); ++it)
      if (it->first == key) break;
    return it;
  }
  template <class K>
  const_iterator find(const K& key) const {
    auto it = items_.begin();
    for (; it != items_.end(); ++it)
      if (it->first == key) break;
    return it;
  }
  template <class K>
  size_type count(const K& key) const {
    return find(key) == end() ? 0 : 1;
  }

  // The member of that name, or a new one made of `args` at the end.
  template <class K, class... Args>
  std::pair<iterator, bool> emplace(K&& key, Args&&... args) {
    auto it = find(key);
    if (it != end()) return {it, false};
    emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<K>(key)),
                 std::forward_as_tuple(std::forward<Args>(args)...));
    return {std::prev(end()), true};
  }
  std::pair<iterator, bool> insert(value_type&& item) { return emplace(item.first, std::move(item.second)); }
  std::pair<iterator, bool> insert(const value_type& item) { return emplace(item.first, item.second); }
  template <class InputIt,
            class = std::enable_if_t<std::is_convertible_v<typename std::iterator_traits<InputIt>::iterator_category,
                                                           std::input_iterator_tag>>>
  void insert(InputIt first, InputIt last) {
    for (; first != last; ++first) insert(*first);
  }

  template <class K>
  T& operator[](K&& key) {
    return emplace(std::forward<K>(key)).first->second;
  }
  template <class K>
  const T& operator[](const K& key) const {
    return at(key);
  }
  template <class K>
  T& at(const K& key) {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("key not found");
    return it->second;
  }
  template <class K>
  const T& at(const K& key) const {
    auto it = find(key);
    if (it == end()) throw std::out_of_range("key not found");
    return it->second;
  }

  template <class K, class = std::enable_if_t<!std::is_convertible_v<const K&, const_iterator>>>
  size_type erase(const K& key) {
    auto it = find(key);
    if (it == end()) return 0;
    erase(it);
    return 1;
  }
  iterator erase(const_iterator pos) { return erase(pos, std::next(pos)); }
  // The members after the erased ones move down, each rebuilt in place (names cannot be
  // assigned): the name copied first, so that a throw leaves every slot a whole member.
  iterator erase(const_iterator first, const_iterator last) {
    const auto offset = first - cbegin();
    const auto count = last - first;
    if (count == 0) return begin() + offset;
    auto dst = begin() + offset;
    for (auto src = dst + count; src != end(); ++dst, ++src) {
      Key key(src->first);
      dst->~value_type();
      ::new (static_cast<void*>(std::addressof(*dst))) value_type(std::move(key), std::move(src->second));
    }
    for (auto n = count; n > 0; --n) items_.pop_back();
    return begin() + offset;
  }

  friend bool operator==(const MemberMap& a, const MemberMap& b) { return a.items_ == b.items_; }
  friend bool operator<(const MemberMap& a, const MemberMap& b) { return a.items_ < b.items_; }
#if defined(__cpp_impl_three_way_comparison) && __cpp_impl_three_way_comparison >= 201907L && \
    defined(__cpp_lib_three_way_comparison) && __cpp_lib_three_way_comparison >= 201907L
  friend auto operator<=>(const MemberMap& a, const MemberMap& b) { return a.items_ <=> b.items_; }
#endif

 private:
  Storage items_;
};

}  // namespace vorlane::members
