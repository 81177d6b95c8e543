// The name of an object member, as a MemberMap holds it.
//
// Records repeat the same fifty-odd names in every row, and every copy of a record copied
// each name as a std::string: a heap block for each name longer than the string's inline
// buffer (15 characters natively, 10 in 32-bit WebAssembly, where "CreationDate" already
// allocates). A MemberName is one pointer: a name seen before points at the one copy kept
// for it (kept for the life of the process, never changed), so copying, moving and
// destroying it touch no heap, and two such names are equal when they point at one copy.
// A name too long to keep, or met once the table is full, is owned (a copy of its own), so
// the table stays bounded whatever the keys an answer holds.
//
// It reads as a `const std::string&` (and a `std::string_view`), so code written for
// std::string keys reads it unchanged.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vorlane::members {

// The empty name, which every default-made name points at.
extern const std::string kEmptyName;
// The kept copy of `text`, or nullptr when it is not kept (too long, or the table is full).
// Safe to call from several threads.
const std::string* keptName(std::string_view text);
// The kept copy of `text` if there is one already, without adding it; nullptr otherwise.
const std::string* foundKeptName(std::string_view text);

class MemberName {
 public:
  MemberName() noexcept : bits_(reinterpret_cast<std::uintptr_t>(&kEmptyName)) {}
  MemberName(std::string_view text) : bits_(make(text)) {}
  MemberName(const std::string& text) : MemberName(std::string_view(text)) {}
  MemberName(const char* text) : MemberName(std::string_view(text)) {}
  MemberName(std::string&& text) {
    if (const std::string* kept = text.empty() ? &kEmptyName : keptName(text))
      bits_ = reinterpret_cast<std::uintptr_t>(kept);
    else
      bits_ = reinterpret_cast<std::uintptr_t>(new std::string(std::move(text))) | kOwned;
  }
  MemberName(const MemberName& other) : bits_(other.owned() ? own(other.view()) : other.bits_) {}
  MemberName(MemberName&& other) noexcept : bits_(other.bits_) { other.bits_ = MemberName().bits_; }
  MemberName& operator=(const MemberName& other) {
    MemberName copy(other);
    swap(copy);
    return *this;
  }
  MemberName& operator=(MemberName&& other) noexcept {
    swap(other);
    return *this;
  }
  ~MemberName() {
    if (owned()) delete text();
  }
  void swap(MemberName& other) noexcept { std::swap(bits_, other.bits_); }

  const std::string& str() const noexcept { return *text(); }
  operator const std::string&() const noexcept { return *text(); }
  operator std::string_view() const noexcept { return view(); }
  std::string_view view() const noexcept { return std::string_view(*text()); }
  // The kept copy this name points at, or nullptr for a name that owns its text. Every name
  // of a text that has a kept copy points at that copy (a name is owned only when its text
  // can never be kept: too long, or met once the table was full, which it stays), so two
  // names of one text are one pointer whenever either is kept: a lookup that has found the
  // kept copy of its text can compare pointers instead of characters.
  const std::string* kept() const noexcept { return owned() ? nullptr : text(); }

  // The read-only part of std::string's interface.
  std::size_t size() const noexcept { return text()->size(); }
  std::size_t length() const noexcept { return text()->size(); }
  bool empty() const noexcept { return text()->empty(); }
  const char* data() const noexcept { return text()->data(); }
  const char* c_str() const noexcept { return text()->c_str(); }
  std::string::const_iterator begin() const noexcept { return text()->begin(); }
  std::string::const_iterator end() const noexcept { return text()->end(); }
  std::string::const_iterator cbegin() const noexcept { return text()->cbegin(); }
  std::string::const_iterator cend() const noexcept { return text()->cend(); }
  char operator[](std::size_t i) const noexcept { return (*text())[i]; }
  char front() const noexcept { return text()->front(); }
  char back() const noexcept { return text()->back(); }
  std::string substr(std::size_t pos = 0, std::size_t count = std::string::npos) const {
    return text()->substr(pos, count);
  }
  int compare(std::string_view other) const noexcept { return view().compare(other); }
  std::size_t find(std::string_view what, std::size_t pos = 0) const noexcept { return view().find(what, pos); }
  std::size_t find(char c, std::size_t pos = 0) const noexcept { return view().find(c, pos); }
  std::size_t rfind(std::string_view what, std::size_t pos = std::string::npos) const noexcept {
    return view().rfind(what, pos);
  }
  std::size_t rfind(char c, std::size_t pos = std::string::npos) const noexcept { return view().rfind(c, pos); }
  bool starts_with(std::string_view prefix) const noexcept { return view().substr(0, prefix.size()) == prefix; }
  bool ends_with(std::string_view suffix) const noexcept {
    return size() >= suffix.size() && view().substr(size() - suffix.size()) == suffix;
  }

  // Two kept names are equal exactly when they are the same copy.
  friend bool operator==(const MemberName& a, const MemberName& b) noexcept {
    return a.bits_ == b.bits_ || ((a.owned() || b.owned()) && a.view() == b.view());
  }
  template <class S, class = std::enable_if_t<!std::is_same_v<S, MemberName> &&
                                              std::is_convertible_v<const S&, std::string_view>>>
  friend bool operator==(const MemberName& a, const S& b) noexcept {
    return a.view() == std::string_view(b);
  }
  friend std::strong_ordering operator<=>(const MemberName& a, const MemberName& b) noexcept {
    return a.view().compare(b.view()) <=> 0;
  }
  template <class S, class = std::enable_if_t<!std::is_same_v<S, MemberName> &&
                                              std::is_convertible_v<const S&, std::string_view>>>
  friend std::strong_ordering operator<=>(const MemberName& a, const S& b) noexcept {
    return a.view().compare(std::string_view(b)) <=> 0;
  }

  template <class S, class = std::enable_if_t<!std::is_same_v<S, MemberName> &&
                                              std::is_convertible_v<const S&, std::string_view>>>
  friend std::string operator+(const MemberName& a, const S& b) {
    std::string out{a.view()};
    out.append(std::string_view(b));
    return out;
  }
  template <class S, class = std::enable_if_t<!std::is_same_v<S, MemberName> &&
                                              std::is_convertible_v<const S&, std::string_view>>>
  friend std::string operator+(const S& a, const MemberName& b) {
    std::string out{std::string_view(a)};
    out.append(b.view());
    return out;
  }
  friend std::string operator+(const MemberName& a, const MemberName& b) {
    std::string out{a.view()};
    out.append(b.view());
    return out;
  }
  friend std::string operator+(const MemberName& a, char b) {
    std::string out{a.view()};
    out.push_back(b);
    return out;
  }
  friend std::string operator+(char a, const MemberName& b) {
    std::string out(1, a);
    out.append(b.view());
    return out;
  }
  friend std::ostream& operator<<(std::ostream& out, const MemberName& name) { return out << name.view(); }

 private:
  static constexpr std::uintptr_t kOwned = 1;

  static std::uintptr_t own(std::string_view text) {
    return reinterpret_cast<std::uintptr_t>(new std::string(text)) | kOwned;
  }
  static std::uintptr_t make(std::string_view text) {
    if (text.empty()) return reinterpret_cast<std::uintptr_t>(&kEmptyName);
    if (const std::string* kept = keptName(text)) return reinterpret_cast<std::uintptr_t>(kept);
    return own(text);
  }
  bool owned() const noexcept { return (bits_ & kOwned) != 0; }
  const std::string* text() const noexcept { return reinterpret_cast<const std::string*>(bits_ & ~kOwned); }

  std::uintptr_t bits_;
};

inline void swap(MemberName& a, MemberName& b) noexcept { a.swap(b); }

}  // namespace vorlane::members

template <>
struct std::hash<vorlane::members::MemberName> {
  std::size_t operator()(const vorlane::members::MemberName& name) const noexcept {
    return std::hash<std::string_view>()(name.view());
  }
};
