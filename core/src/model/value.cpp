// Record access, the page's text forms of values, and its two equalities.
#include "vorlane/model/value.hpp"
#include "vorlane/model/written_json.hpp"

#include "vorlane/model/json_reader.hpp"
#include "model/byte_ops.hpp"
#include "model/json_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace vorlane {
namespace {

const Value& sharedUndefined() {
  static const Value value = undefinedValue();
  return value;
}

// Shortest decimal digits that read back as x (x finite and > 0): digits without a point,
// and the decimal exponent n such that x = 0.d1d2...dk × 10^n, as ECMAScript's
// Number::toString defines them. printf's %e is correctly rounded, so for each precision
// it gives the candidate closest to x; the first precision whose candidate reads back as
// x is the shortest. The one exception is a power of two, whose round-trip interval is
// twice as wide above x as below: there the closest candidate can miss on the narrow side
// while the next one up lies inside, so that one is tried too.
struct Digits {
  char text[20];
  int count = 0;
  int exponent = 0;  // n
};

bool readsBack(const char* text, double x) { return std::strtod(text, nullptr) == x; }

// Splits printf's "d.ddde±XX" into digits and n.
void splitScientific(const char* buf, Digits& d) {
  d.count = 0;
  const char* p = buf;
  for (; *p != 'e'; ++p)
    if (*p != '.') d.text[d.count++] = *p;
  d.exponent = std::atoi(p + 1) + 1;
  while (d.count > 1 && d.text[d.count - 1] == '0') --d.count;
  d.text[d.count] = '\0';
}

// The candidate one unit in the last place above `d` (same digit count), as text for strtod.
bool nextUp(const Digits& d, int precision, Digits& up, char* buf, std::size_t size) {
  char digits[20];
  std::memcpy(digits, d.text, static_cast<std::size_t>(d.count));
  for (int i = d.count; i < precision; ++i) digits[i] = '0';
  int exponent = d.exponent;
  int i = precision - 1;
  while (i >= 0 && digits[i] == '9') digits[i--] = '0';
  if (i < 0) {
    digits[0] = '1';
    for (int j = 1; j < precision; ++j) digits[j] = '0';
    ++exponent;
  } else {
    ++digits[i];
  }
  digits[precision] = '\0';
  std::snprintf(buf, size, "0.%se%d", digits, exponent);
  up.count = 0;
  for (int j = 0; j < precision; ++j) up.text[up.count++] = digits[j];
  while (up.count > 1 && up.text[up.count - 1] == '0') --up.count;
  up.text[up.count] = '\0';
  up.exponent = exponent;
  return true;
}

bool isPowerOfTwo(double x) {
  int exponent = 0;
  return std::frexp(x, &exponent) == 0.5;
}

// Amounts and most other numbers are short decimals: when some m / 10^places (m an integer
// below 10^15, places at most 8) gives x exactly, the decimal m × 10^-places reads back as
// x (the division and strtod both round the same exact quotient), the first such `places`
// gives the fewest digits, and below 10^15 no other candidate with as many digits lies
// within x's round-trip interval. This avoids the printf/strtod loop for them.
bool shortDecimal(double x, Digits& d) {
  static constexpr double kScale[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  for (int places = 0; places <= 8; ++places) {
    const double scaled = x * kScale[places];
    if (scaled >= 1e15) return false;
    const double m = std::nearbyint(scaled);
    if (m == 0 || m / kScale[places] != x) continue;
    // m's digits, written by hand (snprintf's parsing of its format cost more than them).
    char buf[24];
    int length = 0;
    for (auto rest = static_cast<std::uint64_t>(m); rest != 0; rest /= 10) buf[length++] = static_cast<char>('0' + rest % 10);
    std::reverse(buf, buf + length);
    d.count = length;
    while (d.count > 1 && buf[d.count - 1] == '0') --d.count;
    std::memcpy(d.text, buf, static_cast<std::size_t>(d.count));
    d.text[d.count] = '\0';
    d.exponent = length - places;
    return true;
  }
  return false;
}

Digits shortestDigits(double x) {
  Digits d;
  if (shortDecimal(x, d)) return d;
  char buf[40];
  const bool powerOfTwo = isPowerOfTwo(x);
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, x);
    if (readsBack(buf, x)) {
      splitScientific(buf, d);
      return d;
    }
    if (powerOfTwo && std::strtod(buf, nullptr) < x) {
      Digits nearest;
      splitScientific(buf, nearest);
      Digits up;
      char upText[48];
      nextUp(nearest, precision, up, upText, sizeof upText);
      if (readsBack(upText, x)) return up;
    }
  }
  splitScientific(buf, d);  // 17 digits always read back; not reached
  return d;
}

// JSON text is written through a buffer of its own, then, once that is full, straight into the
// string. libc++ compiles std::string's push_back and append into its library, so in
// WebAssembly every character, comma and quote written was a call or three (append,
// char_traits::copy, memcpy): two thirds of writing a page's changes as text went there, where
// GCC inlines them natively. A text that fits the buffer reaches the string in one append, as
// it is; a longer one is then written in place in the string, grown by doubling, since handing
// it over in blocks copied every byte once more, each block through Emscripten's copy in
// JavaScript (a quarter of writing a planning's 500 KB of events in WebAssembly went to
// copies). Whatever is written is in the string, in order, at flush().
class TextSink {
 public:
  explicit TextSink(std::string& out) noexcept : out_(out) {}
  TextSink(const TextSink&) = delete;
  TextSink& operator=(const TextSink&) = delete;
  // Written in place and not flushed (an exception on the way): the room grown past the text
  // goes (shrinking a string allocates nothing).
  ~TextSink() {
    if (at_ != buffer_ && out_.size() > used_) out_.resize(used_);
  }

  TextSink& operator+=(char c) {
    if (used_ == room_) grow(1);
    at_[used_++] = c;
    return *this;
  }
  template <std::size_t N>
  TextSink& operator+=(const char (&text)[N]) {
    return append(text, N - 1);
  }
  TextSink& operator+=(std::string_view text) { return append(text.data(), text.size()); }
  TextSink& append(const char* text, std::size_t size) {
    if (size > room_ - used_) grow(size);
    copy(at_ + used_, text, size);
    used_ += size;
    return *this;
  }
  // `before`, then the text between quotes, then `after` (each a character, or none when 0):
  // a member's name or a string value in one test of the room left instead of three or four.
  // The text must need no escape.
  void quoted(char before, const char* text, std::size_t size, char after) {
    if (size + 4 > room_ - used_) {
      // One character or text at a time, so that the room grown for it is what they take.
      if (before) *this += before;
      *this += '"';
      append(text, size);
      *this += '"';
      if (after) *this += after;
      return;
    }
    char* p = at_ + used_;
    if (before) *p++ = before;
    *p++ = '"';
    copy(p, text, size);
    p += size;
    *p++ = '"';
    if (after) *p++ = after;
    used_ = static_cast<std::size_t>(p - at_);
  }
  TextSink& append(std::size_t count, char c) {
    for (; count > 0; --count) *this += c;
    return *this;
  }
  void flush() {
    if (at_ == buffer_) {
      if (used_ == 0) return;
      out_.append(buffer_, used_);
      used_ = 0;
      return;
    }
    out_.resize(used_);
    at_ = out_.data();
    room_ = used_;
  }

 private:
  // Room for `size` more characters: the buffer's are moved to the string the first time. The
  // room doubles what this text has taken so far, not the string's whole length, and stays
  // within the string's capacity while the characters fit there: a string that already holds
  // others (a page's changes, reserved for all of them) keeps to its reservation, and the room
  // made (and zeroed) past the text is at most the text's length; beyond the capacity, the
  // string's own growth doubles it.
  void grow(std::size_t size) {
    const bool buffered = at_ == buffer_;
    if (buffered) start_ = out_.size();
    // Where the text ends with `size` more characters, in the string.
    const std::size_t need = (buffered ? start_ + used_ : used_) + size;
    std::size_t room = start_ + 2 * (buffered ? kSize : room_ - start_);
    if (need <= out_.capacity()) room = std::min(room, out_.capacity());
    out_.resize(std::max(need, room));
    if (buffered) {
      std::memcpy(out_.data() + start_, buffer_, used_);
      used_ += start_;
    }
    at_ = out_.data();
    room_ = out_.size();
  }
  // The texts copied in are short (names, ids, dates): in WebAssembly memcpy is a call into
  // the C library at every text, where natively the compiler's own copy is inlined; the copy of
  // byte_ops.hpp (what that memcpy runs for short blocks) is inlined in its place.
  static void copy(char* to, const char* from, std::size_t size) {
#ifdef __EMSCRIPTEN__
    if (size < 512) {
      bytes::copySmall(to, from, size);
      return;
    }
#endif
    std::memcpy(to, from, size);
  }

  static constexpr std::size_t kSize = 2048;
  std::string& out_;
  char buffer_[kSize];
  char* at_ = buffer_;      // the buffer, or the string's characters once written in place
  std::size_t used_ = 0;    // characters written at at_
  std::size_t room_ = kSize;
  std::size_t start_ = 0;   // where this text starts in the string, once written in place
};

// Digits written by hand: most numbers printed are whole, and snprintf's parsing of its
// format was a third of the time of printing a dialog's thousand rows.
template <typename Out>
void appendUnsigned(Out& out, std::uint64_t v) {
  char buf[24];
  char* end = buf + sizeof buf;
  char* p = end;
  do {
    *--p = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  out.append(p, static_cast<std::size_t>(end - p));
}

template <typename Out>
void appendNumber(Out& out, double x) {
  if (std::isnan(x)) { out += "NaN"; return; }
  if (x == 0) { out += '0'; return; }
  if (std::isinf(x)) { out += std::string_view(x > 0 ? "Infinity" : "-Infinity"); return; }
  if (x < 0) { out += '-'; x = -x; }
  // Integers below 2^53 are their own shortest digits.
  if (x < 9007199254740992.0 && x == std::floor(x)) {
    appendUnsigned(out, static_cast<std::uint64_t>(x));
    return;
  }
  const Digits d = shortestDigits(x);
  const int k = d.count;
  const int n = d.exponent;
  if (k <= n && n <= 21) {
    out.append(d.text, static_cast<std::size_t>(k));
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(d.text, static_cast<std::size_t>(n));
    out += '.';
    out.append(d.text + n, static_cast<std::size_t>(k - n));
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out.append(d.text, static_cast<std::size_t>(k));
  } else {
    out += d.text[0];
    if (k > 1) {
      out += '.';
      out.append(d.text + 1, static_cast<std::size_t>(k - 1));
    }
    out += 'e';
    const int e = n - 1;
    out += e < 0 ? '-' : '+';
    appendUnsigned(out, static_cast<std::uint64_t>(e < 0 ? -e : e));
  }
}

// Length of the valid UTF-8 sequence starting at s[i], 0 when it is not valid.
std::size_t utf8Length(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t j) { return static_cast<unsigned char>(s[j]); };
  const unsigned char c = byte(i);
  std::size_t len;
  std::uint32_t cp;
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) { len = 2; cp = c & 0x1F; }
  else if (c >= 0xE0 && c <= 0xEF) { len = 3; cp = c & 0x0F; }
  else if (c >= 0xF0 && c <= 0xF4) { len = 4; cp = c & 0x07; }
  else return 0;
  if (i + len > s.size()) return 0;
  for (std::size_t j = 1; j < len; ++j) {
    if ((byte(i + j) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + j) & 0x3F);
  }
  if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
    return 0;
  return len;
}



void appendText(std::string& out, const Value& v) {
  switch (v.type()) {
    case Value::value_t::discarded: out += "undefined"; break;
    case Value::value_t::null: out += "null"; break;
    case Value::value_t::boolean: out += v.get<bool>() ? "true" : "false"; break;
    case Value::value_t::string: out += v.get_ref<const std::string&>(); break;
    case Value::value_t::array: {
      bool first = true;
      for (const Value& element : v) {
        if (!first) out += ',';
        first = false;
        if (!isMissing(element)) appendText(out, element);
      }
      break;
    }
    case Value::value_t::object: out += "[object Object]"; break;
    default: appendNumber(out, numberOf(v).value_or(std::nan(""))); break;
  }
}

}  // namespace

namespace {

// JSON.stringify's string form. Bytes that are not UTF-8 (never produced by the parser,
// possible from C++ code) become U+FFFD, as a text decoder would show them.
void writeJsonString(TextSink& out, std::string_view s, char before = 0, char after = 0) {
  static const char hex[] = "0123456789abcdef";
  // Most texts need no escape: written whole, with their quotes, in one step.
  std::size_t i = bytes::plainRun(s.data(), s.data() + s.size());
  if (i == s.size()) {
    out.quoted(before, s.data(), s.size(), after);
    return;
  }
  if (before) out += before;
  out += '"';
  if (i > 0) out.append(s.data(), i);
  while (i < s.size()) {
    // Plain characters go in runs, found a word at a time: records are mostly plain text.
    const std::size_t plain = i + bytes::plainRun(s.data() + i, s.data() + s.size());
    if (plain > i) {
      out.append(s.data() + i, plain - i);
      i = plain;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const std::size_t len = utf8Length(s, i);
      if (len == 0) {
        out += "\xEF\xBF\xBD";
        ++i;
      } else {
        out.append(s.data() + i, len);
        i += len;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += hex[c >> 4];
          out += hex[c & 0xF];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
  if (after) out += after;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view s) {
  TextSink sink(out);
  writeJsonString(sink, s);
  sink.flush();
}

namespace {

template <typename Word>
Word wordAt(const char* p) {
  Word w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Equal bytes, for the short texts member names are: two overlapping words cover any length
// from one word to two, so names up to 16 characters are compared in a few loads instead of a
// call to memcmp, which was a twentieth of a dialog's time.
inline bool sameBytes(const char* a, const char* b, std::size_t n) {
  if (n >= 8) {
    if (n > 16) return std::memcmp(a, b, n) == 0;
    return wordAt<std::uint64_t>(a) == wordAt<std::uint64_t>(b) &&
           wordAt<std::uint64_t>(a + n - 8) == wordAt<std::uint64_t>(b + n - 8);
  }
  if (n >= 4)
    return wordAt<std::uint32_t>(a) == wordAt<std::uint32_t>(b) &&
           wordAt<std::uint32_t>(a + n - 4) == wordAt<std::uint32_t>(b + n - 4);
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// A record has some fifty members, many of one length ("TotalAmount", "CostPrice"...): the
// last character, which differs more often than the first ("...Id", "...Amount"), is
// compared before the rest, so that most members are passed over on two loads.
inline bool sameName(const std::string& key, std::string_view name) {
  const std::size_t n = name.size();
  return key.size() == n && (n == 0 || (key[n - 1] == name[n - 1] && sameBytes(key.data(), name.data(), n)));
}

// Where a name was last found. A loop over a store's records asks each of them for the same
// few names, and records of one store hold their members in one order (read from the same
// answers, or made from the same defaults): the position found in one record is, most of the
// time, the position in the next. The table is keyed by where the name's characters are (a
// literal at the call site, as most names are) and its length, and remembers the kept copy of
// the name found there (member_name.hpp). Once the characters asked for are checked equal to
// that copy's, every member of that name is known to point at that very copy, so the members
// are told apart by one pointer each instead of by their characters: the remembered position
// first, then every member, which also answers "absent" exactly. In WebAssembly reaching a
// name's characters through libc++'s string was most of a lookup (23 ns a found member of
// five, against 6 natively). A stale or foreign slot only costs the character walk it would
// have cost anyway; a name that owns its text (never kept) is never remembered.
struct NamePositions {
  static constexpr std::size_t kSlots = 512;
  static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);
  struct Slot {
    const char* name = nullptr;
    std::size_t size = 0;
    const std::string* kept = nullptr;  // the kept copy of the name
    const char* keptChars = nullptr;    // its characters (a kept copy never changes)
    std::size_t offset = kAbsent;       // where it was last found, in bytes from the first member
  };
  Slot slots[kSlots];

  static Slot& of(NamePositions& table, const char* name, std::size_t size) {
    const auto address = reinterpret_cast<std::uintptr_t>(name);
    return table.slots[((address >> 3) ^ (address >> 12) ^ size) & (kSlots - 1)];
  }
};

// One table per thread: the records of one thread's session are the ones it sees again.
thread_local NamePositions namePositions;

// The members are walked by address and the remembered position is kept in bytes: a member's
// index is a distance divided by a member's size (24 bytes), and WebAssembly's baseline
// compiler, whose code a function runs until its optimised code is ready, makes each such
// division a real one, at every lookup (the members' count was one).
template <typename Entry>
Entry* entryAt(Entry* first, std::size_t offset) {
  using Byte = std::conditional_t<std::is_const_v<Entry>, const char, char>;
  return reinterpret_cast<Entry*>(reinterpret_cast<Byte*>(first) + offset);
}

template <typename Members>
auto findIn(Members& members, const char* chars, std::size_t size) -> decltype(&members.begin()->second) {
  const auto begin = members.begin(), end = members.end();
  if (begin == end) return nullptr;
  auto* const first = &*begin;
  auto* const last = &*(end - 1) + 1;
  using Entry = std::remove_pointer_t<decltype(first)>;
  const auto bytes = static_cast<std::size_t>(reinterpret_cast<const char*>(last) - reinterpret_cast<const char*>(first));
  NamePositions::Slot& slot = NamePositions::of(namePositions, chars, size);
  if (slot.name == chars && slot.size == size && slot.kept && sameBytes(slot.keptChars, chars, size)) {
    const std::string* kept = slot.kept;
    if (slot.offset < bytes) {
      Entry* entry = entryAt(first, slot.offset);
      if (entry->first.kept() == kept) return &entry->second;
    }
    std::size_t offset = 0;
    for (Entry* entry = first; entry != last; ++entry, offset += sizeof(Entry)) {
      if (entry->first.kept() == kept) {
        slot.offset = offset;
        return &entry->second;
      }
    }
    return nullptr;
  }
  const std::string_view name(chars, size);
  std::size_t offset = 0;
  for (Entry* entry = first; entry != last; ++entry, offset += sizeof(Entry)) {
    if (sameName(entry->first, name)) {
      if (const std::string* kept = entry->first.kept()) slot = {chars, size, kept, kept->data(), offset};
      return &entry->second;
    }
  }
  // Absent: remembered only if the name has a kept copy already (looking it up does not add
  // it, so names asked for and never held do not fill the table of kept names).
  if (const std::string* kept = members::foundKeptName(name)) slot = {chars, size, kept, kept->data(), NamePositions::kAbsent};
  return nullptr;
}

}  // namespace

// get_ptr, not get_ref: the object's members are reached without the path that throws for
// another kind (a call and an exception handler in every lookup, in WebAssembly).
namespace detail {

const Value* findMemberOf(const Value& record, const char* name, std::size_t size) {
  const auto* members = record.get_ptr<const Value::object_t*>();
  return members ? findIn(*members, name, size) : nullptr;
}

Value* findMemberOf(Value& record, const char* name, std::size_t size) {
  auto* members = record.get_ptr<Value::object_t*>();
  return members ? findIn(*members, name, size) : nullptr;
}

const Value& memberOf(const Value& record, const char* name, std::size_t size) {
  const Value* found = findMemberOf(record, name, size);
  return found ? *found : sharedUndefined();
}

}  // namespace detail

void setMember(Record& record, std::string_view name, Value value) {
  if (isUndefined(value)) {
    removeMember(record, name);
    return;
  }
  if (isMissing(record)) record = Value::object();
  if (Value* existing = findMember(record, name)) {
    *existing = std::move(value);
    return;
  }
  record.get_ref<Value::object_t&>().emplace_back(members::MemberName(name), std::move(value));
}

bool removeMember(Record& record, std::string_view name) {
  if (!record.is_object()) return false;
  auto& members = record.get_ref<Value::object_t&>();
  for (auto it = members.begin(); it != members.end(); ++it) {
    if (sameName(it->first, name)) {
      members.erase(it);
      return true;
    }
  }
  return false;
}

void overlay(Record& record, const Record& fields) {
  if (!fields.is_object()) return;
  for (const auto& entry : fields.get_ref<const Value::object_t&>()) setMember(record, entry.first, entry.second);
}

std::string numberToText(double x) {
  std::string out;
  appendNumber(out, x);
  return out;
}

namespace {

void writeJson(TextSink& out, const Value& v) {
  switch (v.type()) {
    case Value::value_t::discarded: out += "undefined"; break;
    case Value::value_t::null: out += "null"; break;
    case Value::value_t::boolean: out += *v.get_ptr<const bool*>() ? "true" : "false"; break;
    case Value::value_t::string: writeJsonString(out, *v.get_ptr<const std::string*>()); break;
    case Value::value_t::binary: {
      const auto& text = v.get_binary();
      out.append(reinterpret_cast<const char*>(text.data()), text.size());
      break;
    }
    case Value::value_t::array: {
      out += '[';
      bool first = true;
      for (const Value& element : v) {
        if (!first) out += ',';
        first = false;
        if (isUndefined(element)) out += "null";
        else writeJson(out, element);
      }
      out += ']';
      break;
    }
    case Value::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& entry : *v.get_ptr<const Value::object_t*>()) {
        if (isUndefined(entry.second)) continue;
        writeJsonString(out, entry.first, first ? 0 : ',', ':');
        first = false;
        writeJson(out, entry.second);
      }
      out += '}';
      break;
    }
    default: {
      const double x = numberOf(v).value_or(std::nan(""));
      if (std::isfinite(x)) appendNumber(out, x);
      else out += "null";
      break;
    }
  }
}

}  // namespace

void appendJsonText(std::string& out, const Value& v) {
  TextSink sink(out);
  writeJson(sink, v);
  sink.flush();
}

Value writtenJson(std::string_view text) {
  return Value::binary(std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::string toJsonText(const Value& v) {
  std::string out;
  appendJsonText(out, v);
  return out;
}

std::string toText(const Value& v) {
  std::string out;
  appendText(out, v);
  return out;
}

Result<Value> parseJson(std::string_view text) {
  Value parsed;
  if (!internal::readJson(text, parsed)) return invalidArgument("not JSON");
  return parsed;
}

bool strictEquals(const Value& a, const Value& b) {
  const auto na = numberOf(a);
  if (na) {
    const auto nb = numberOf(b);
    return nb && *na == *nb;
  }
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Value::value_t::discarded:
    case Value::value_t::null: return true;
    case Value::value_t::boolean: return *a.get_ptr<const bool*>() == *b.get_ptr<const bool*>();
    case Value::value_t::string: return *a.get_ptr<const std::string*>() == *b.get_ptr<const std::string*>();
    default: return &a == &b;
  }
}

bool sameJsonText(const Value& a, const Value& b) {
  // Texts are compared without being written where their kinds tell: equal texts are equal
  // strings, except that invalid UTF-8 is written as U+FFFD (two different strings holding
  // bytes above 0x7F may then write the same); a string's text starts with a quote, a
  // number's, a boolean's or null's never does. Written, each side would cost an allocation
  // for every record a scope or a "no change" test looks at.
  if (a.is_string() && b.is_string()) {
    const auto& x = a.get_ref<const std::string&>();
    const auto& y = b.get_ref<const std::string&>();
    if (x == y) return true;
    auto plain = [](const std::string& s) {
      for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
      return true;
    };
    if (plain(x) && plain(y)) return false;
  } else if ((a.is_string() && (b.is_number() || b.is_boolean() || b.is_null())) ||
             (b.is_string() && (a.is_number() || a.is_boolean() || a.is_null()))) {
    return false;
  }
  return toJsonText(a) == toJsonText(b);
}

}  // namespace vorlane
