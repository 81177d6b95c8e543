// The JSON reader behind parseJson. Every value from the page and from the servers comes
// through it (a page of records is hundreds of kilobytes), and nlohmann's own parser spends
// most of its time per character and in re-checking each object's keys as they come. This one
// reads a pointer range and builds the same values nlohmann does:
// - a number without fraction or exponent is unsigned when not negative, signed when
//   negative, and a double when it does not fit; a number that overflows a double is refused;
// - strings are checked as UTF-8 (RFC 3629) and control characters are refused; \u escapes
//   combine surrogate pairs and refuse lone surrogates;
// - a key given twice keeps its first place and its last value;
// - only the four JSON whitespace characters are skipped, and nothing may follow the value.
// Nesting deeper than kMaxDepth is refused rather than exhausting the stack.
#include "vorlane/model/json_reader.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <clocale>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "model/byte_ops.hpp"
#include "vorlane/model/utf8.hpp"

namespace vorlane::internal {
namespace {

constexpr int kMaxDepth = 1000;

class Reader {
 public:
  Reader(const char* begin, const char* end) : p_(begin), end_(end) {}

  bool readDocument(Value& out) {
    skipSpace();
    if (!readValue(out, 0, nullptr)) return false;
    skipSpace();
    return p_ == end_;
  }

 private:
  const char* p_;
  const char* end_;
  std::string number_;
  // The rows of an answer share their shape: the objects found under one member name at one
  // depth (every "Client" of a page's records, every row of its "Data") are of one kind, with
  // their names in one order. For each such place, the member count of the last object read
  // there, so that the next one gets room for as many members at once, and that object's
  // members when its names were found distinct, so that the next object with the same names
  // in the same order needs no search for a repeat, and its names are tried first, before any
  // lookup. A place is told by its depth and the kept copy of the member's name (the
  // elements of an array take the place of the array), not by its depth alone: a record's
  // relations of several kinds lie side by side at one depth, and each would overwrite what
  // the one before it left. Objects whose name has no kept copy share their depth's place.
  // nlohmann keeps an object's members behind a pointer that moving the value keeps, and a
  // growing object moves its members rather than copying them, so the recorded members stay
  // valid; merging repeated names, which drops the values it overwrites, forgets the places
  // at its depth and below.
  struct Place {
    std::uint32_t depth;
    std::uint32_t size;  // members of the last object read there
    const std::string* name;
    const Value::object_t* distinct;  // its members, when their names were distinct
  };
  // Bounded: an answer has a few dozen places; past the bound, one is reused.
  static constexpr std::size_t kMaxPlaces = 64;
  std::vector<Place> places_;

  Place& placeOf(std::uint32_t depth, const std::string* name) {
    for (Place& place : places_)
      if (place.depth == depth && place.name == name) return place;
    if (places_.size() == kMaxPlaces) places_.pop_back();
    places_.push_back({depth, 0, name, nullptr});
    return places_.back();
  }

  void skipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool literal(const char* word, std::size_t size) {
    if (static_cast<std::size_t>(end_ - p_) < size || !std::equal(word, word + size, p_)) return false;
    p_ += size;
    return true;
  }

  // `place`: the kept copy of the member name the value is read under (that of the array, for
  // its elements), nullptr at the top or for a name without one.
  bool readValue(Value& out, int depth, const std::string* place) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return readObject(out, depth + 1, place);
      case '[': return readArray(out, depth + 1, place);
      case '"': {
        std::string text;
        if (!readString(text)) return false;
        out = std::move(text);
        return true;
      }
      case 't':
        if (!literal("true", 4)) return false;
        out = true;
        return true;
      case 'f':
        if (!literal("false", 5)) return false;
        out = false;
        return true;
      case 'n':
        if (!literal("null", 4)) return false;
        out = nullptr;
        return true;
      default: return readNumber(out);
    }
  }

  // The comma-separated items of an array or an object up to its closing character, each
  // read by readItem (which starts on the item, past any blank); the opening one is read.
  template <typename ReadItem>
  bool readItems(char close, ReadItem&& readItem) {
    skipSpace();
    if (p_ != end_ && *p_ == close) {
      ++p_;
      return true;
    }
    for (;;) {
      skipSpace();
      if (!readItem()) return false;
      skipSpace();
      if (p_ == end_) return false;
      if (*p_ == ',') {
        ++p_;
        continue;
      }
      if (*p_ != close) return false;
      ++p_;
      return true;
    }
  }

  bool readArray(Value& out, int depth, const std::string* place) {
    if (depth > kMaxDepth) return false;
    ++p_;
    out = Value::array();
    auto& items = out.get_ref<Value::array_t&>();
    return readItems(']', [&] {
      items.emplace_back();
      return readValue(items.back(), depth, place);
    });
  }

  bool readObject(Value& out, int depth, const std::string* placeName) {
    if (depth > kMaxDepth) return false;
    ++p_;
    const auto index = static_cast<std::uint32_t>(depth);
    // Copied out: reading the members adds places, which may move or reuse this one.
    const Place start = placeOf(index, placeName);
    out = Value::object();
    auto& members = out.get_ref<Value::object_t&>();
    if (start.size) members.reserve(std::min<std::uint32_t>(start.size, 256));
    // The members are appended as read; a repeated key is looked for once the object is whole.
    // They are counted as read, and the previous object's once: a vector's count is a division
    // by a member's size, which WebAssembly's baseline compiler makes a real one.
    const std::size_t previousCount = start.distinct ? start.distinct->size() : 0;
    std::size_t read = 0;
    const bool whole = readItems('}', [&] {
      if (p_ == end_ || *p_ != '"') return false;
      members::MemberName key;
      if (!readKey(key, start.distinct, previousCount, read++)) return false;
      skipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      skipSpace();
      members.emplace_back(std::move(key), Value());
      auto& item = members.back();
      return readValue(item.second, depth, item.first.kept());
    });
    if (!whole) return false;
    const auto count = static_cast<std::uint32_t>(members.size());
    if (count > 1 && !sameNames(start.distinct, members) && hasRepeatedKey(members)) {
      mergeRepeatedKeys(out);  // `members` is gone with the object it was
      // The values a repeat overwrote are gone, with any object recorded inside them.
      std::erase_if(places_, [&](const Place& place) { return place.depth >= index; });
      placeOf(index, placeName).size = count;
      return true;
    }
    Place& place = placeOf(index, placeName);
    place.size = count;
    place.distinct = &members;
    return true;
  }

  // A member's name. The name at this position in the object read before at this place is
  // tried first: equal bytes, and its name is taken as is, without looking it up.
  bool readKey(members::MemberName& out, const Value::object_t* previous, std::size_t previousCount, std::size_t position) {
    const char* start = p_ + 1;
    const char* q = start + bytes::plainRun(start, end_);
    if (q == end_ || *q != '"') {
      std::string key;
      if (!readString(key)) return false;
      out = members::MemberName(std::move(key));
      return true;
    }
    const std::string_view text(start, static_cast<std::size_t>(q - start));
    p_ = q + 1;
    if (position < previousCount) {
      const members::MemberName& name = previous->begin()[static_cast<std::ptrdiff_t>(position)].first;
      // Compared in place, without a call per key.
      if (name.size() == text.size() && bytes::compare(name.data(), text.data(), text.size()) == 0) {
        out = name;
        return true;
      }
    }
    out = members::MemberName(text);
    return true;
  }

  static bool sameNames(const Value::object_t* previous, const Value::object_t& members) {
    if (!previous || previous->size() != members.size()) return false;
    for (std::size_t i = 0; i < members.size(); ++i)
      if (previous->begin()[i].first != members.begin()[i].first) return false;
    return true;
  }

  // Whether two members share a name. Every object of an answer is checked, so not by sorting
  // the names: each name goes into a small open-addressed table of name hashes, and only
  // names of equal hash are compared.
  static bool hasRepeatedKey(const Value::object_t& members) {
    const std::size_t n = members.size();
    if (n <= 8) {
      for (std::size_t i = 1; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j)
          if (members.begin()[i].first == members.begin()[j].first) return true;
      return false;
    }
    std::size_t size = 16;
    while (size < 2 * n) size *= 2;
    constexpr std::size_t kOnStack = 256;
    std::uint32_t stackHashes[kOnStack];
    std::uint32_t stackSlots[kOnStack];  // member index + 1, 0 when free
    std::vector<std::uint32_t> heapHashes, heapSlots;
    std::uint32_t* hashes = stackHashes;
    std::uint32_t* slots = stackSlots;
    if (size > kOnStack) {
      heapHashes.resize(size);
      heapSlots.resize(size);
      hashes = heapHashes.data();
      slots = heapSlots.data();
    }
    std::fill(slots, slots + size, 0u);
    for (std::size_t i = 0; i < n; ++i) {
      const std::string& name = members.begin()[i].first;
      std::uint32_t hash = 2166136261u;
      for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
      for (std::size_t slot = hash & (size - 1);; slot = (slot + 1) & (size - 1)) {
        if (slots[slot] == 0) {
          slots[slot] = static_cast<std::uint32_t>(i + 1);
          hashes[slot] = hash;
          break;
        }
        if (hashes[slot] == hash && members.begin()[slots[slot] - 1].first == name) return true;
      }
    }
    return false;
  }

  // First place, last value, as nlohmann's parser keeps them.
  static void mergeRepeatedKeys(Value& out) {
    auto read = std::move(out.get_ref<Value::object_t&>());
    out = Value::object();
    for (auto& m : read) out[m.first] = std::move(m.second);
  }

  static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  bool readHex4(std::uint32_t& code) {
    if (end_ - p_ < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const int d = hexDigit(p_[i]);
      if (d < 0) return false;
      code = (code << 4) | static_cast<std::uint32_t>(d);
    }
    p_ += 4;
    return true;
  }



  bool readEscape(std::string& out) {
    if (p_ == end_) return false;
    const char c = *p_++;
    switch (c) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': {
        std::uint32_t code = 0;
        if (!readHex4(code)) return false;
        if (code >= 0xDC00 && code <= 0xDFFF) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
          std::uint32_t low = 0;
          if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
          p_ += 2;
          if (!readHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        appendUtf8(out, static_cast<char32_t>(code));
        return true;
      }
      default: return false;
    }
  }

  // One multi-byte UTF-8 sequence starting at p_ (its lead byte at least 0x80), copied whole.
  bool readUtf8Sequence(std::string& out) {
    const auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
    const unsigned char lead = byte(0);
    const auto left = end_ - p_;
    const auto tail = [&](std::ptrdiff_t i) { return i < left && byte(i) >= 0x80 && byte(i) <= 0xBF; };
    std::ptrdiff_t size = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      size = tail(1) ? 2 : 0;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      if (left >= 2) {
        const unsigned char second = byte(1);
        const bool ok = lead == 0xE0 ? second >= 0xA0 && second <= 0xBF
                        : lead == 0xED ? second >= 0x80 && second <= 0x9F
                                       : second >= 0x80 && second <= 0xBF;
        size = ok && tail(2) ? 3 : 0;
      }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      if (left >= 2) {
        const unsigned char second = byte(1);
        const bool ok = lead == 0xF0 ? second >= 0x90 && second <= 0xBF
                        : lead == 0xF4 ? second >= 0x80 && second <= 0x8F
                                       : second >= 0x80 && second <= 0xBF;
        size = ok && tail(2) && tail(3) ? 4 : 0;
      }
    }
    if (size == 0) return false;
    out.append(p_, static_cast<std::size_t>(size));
    p_ += size;
    return true;
  }

  bool readString(std::string& out) {
    ++p_;  // the opening quote
    for (;;) {
      // The plain run up to the next quote, escape, control or non-ASCII byte, copied at once.
      const char* run = p_;
      p_ += bytes::plainRun(p_, end_);
      out.append(run, static_cast<std::size_t>(p_ - run));
      if (p_ == end_) return false;
      const auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      if (c == '\\') {
        ++p_;
        if (!readEscape(out)) return false;
      } else if (c < 0x20) {
        return false;
      } else if (!readUtf8Sequence(out)) {
        return false;
      }
    }
  }

  bool readNumber(Value& out) {
    const char* start = p_;
    const bool negative = *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_) return false;
    // The digits as one integer while it fits: most numbers are read without strtod.
    std::uint64_t digits = 0;
    int digitCount = 0;  // significant digits in `digits`, up to 19
    bool exact = true;   // every digit is in `digits`
    const auto take = [&](char c) {
      if (digitCount == 0 && c == '0') return;
      if (digitCount < 19) {
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        ++digitCount;
      } else {
        exact = false;
      }
    };
    const char* intStart = p_;
    if (*p_ == '0') {
      ++p_;
    } else if (*p_ >= '1' && *p_ <= '9') {
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') take(*p_++);
    } else {
      return false;
    }
    const char* intEnd = p_;
    bool integral = true;
    int fraction = 0;  // digits after the point
    if (p_ != end_ && *p_ == '.') {
      integral = false;
      ++p_;
      if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
        take(*p_++);
        ++fraction;
      }
    }
    int exponent = 0;
    bool exponentFits = true;
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      bool minus = false;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) minus = *p_++ == '-';
      if (p_ == end_ || *p_ < '0' || *p_ > '9') return false;
      while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
        if (exponent < 100000) exponent = exponent * 10 + (*p_ - '0');
        else exponentFits = false;
        ++p_;
      }
      if (minus) exponent = -exponent;
    }
    if (integral) {
      // Up to 19 digits fit; 20 digits fit an unsigned one below 18446744073709551616.
      std::uint64_t value = digits;
      bool fits = exact;
      if (!fits && intEnd - intStart == 20) {
        fits = true;
        value = 0;
        for (const char* d = intStart; d != intEnd && fits; ++d) {
          const auto digit = static_cast<std::uint64_t>(*d - '0');
          if (value > (UINT64_MAX - digit) / 10) fits = false;
          else value = value * 10 + digit;
        }
      }
      if (fits) {
        if (!negative) {
          out = value;
          return true;
        }
        if (value <= static_cast<std::uint64_t>(INT64_MAX)) {
          out = -static_cast<std::int64_t>(value);
          return true;
        }
        if (value == static_cast<std::uint64_t>(INT64_MAX) + 1) {
          out = INT64_MIN;
          return true;
        }
      }
    }
    // A decimal of at most 15 significant digits scaled by at most 10^22: both are exact
    // doubles, so one multiplication or division rounds once, to what strtod reads.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const int scale = exponent - fraction;
    if (exact && exponentFits && digitCount <= 15 && scale >= -22 && scale <= 22) {
      double v = static_cast<double>(digits);
      v = scale < 0 ? v / kPowers[-scale] : v * kPowers[scale];
      out = negative ? -v : v;
      return true;
    }
    number_.assign(start, p_);
    // A double, read in the current locale as strtod does (a desktop host may have set one whose
    // decimal separator is not the point).
    const char point = *std::localeconv()->decimal_point;
    if (point != '.') std::replace(number_.begin(), number_.end(), '.', point);
    char* stop = nullptr;
    const double v = std::strtod(number_.c_str(), &stop);
    if (stop != number_.c_str() + number_.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
  }
};

}  // namespace

bool readJson(std::string_view text, Value& out) {
  Reader reader(text.data(), text.data() + text.size());
  return reader.readDocument(out);
}

}  // namespace vorlane::internal
