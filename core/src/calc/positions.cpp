// Fractional order keys, sibling order, document order and displayed line numbers.
#include "vorlane/calc/positions.hpp"

#include <algorithm>
#include <array>

namespace vorlane::calc {
namespace {

// ---- The order-key generator. It follows the page's generator step for step (including
// its treatment of characters outside the digit set as the digit "0"), so keys agree.

constexpr std::string_view kDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kHeads = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kBase = 62;
constexpr int kHalf = 26;

using Lookup = std::array<unsigned char, 256>;

Lookup makeLookup(std::string_view alphabet) {
  Lookup table{};
  for (std::size_t i = 0; i < alphabet.size(); ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<unsigned char>(i);
  return table;
}

const Lookup& digitIndex() {
  static const Lookup table = makeLookup(kDigits);
  return table;
}

const Lookup& headIndex() {
  static const Lookup table = makeLookup(kHeads);
  return table;
}

int digitOf(char c) { return digitIndex()[static_cast<unsigned char>(c)]; }

const std::string& smallestInteger() {
  static const std::string key = "A" + std::string(kHalf, '0');
  return key;
}

// The character starting at s[0] (a whole UTF-8 sequence), for error texts.
std::string firstCharacter(std::string_view s) {
  std::size_t n = 1;
  while (n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) ++n;
  return std::string(s.substr(0, n));
}

struct KeyError {
  std::string message;
};

// Integer-part length given by a key's head, 0 with `error` set when the head is not one.
int integerLength(std::string_view key, KeyError& error) {
  if (!key.empty()) {
    const char head = key[0];
    const int i = headIndex()[static_cast<unsigned char>(head)];
    if (kHeads[static_cast<std::size_t>(i)] == head) return i < kHalf ? kHalf - i + 1 : i - kHalf + 2;
  }
  error.message = "invalid order key head: " + firstCharacter(key);
  return 0;
}

bool integerPart(std::string_view key, std::string_view& part, KeyError& error) {
  const int length = integerLength(key, error);
  if (length == 0) return false;
  if (static_cast<std::size_t>(length) > key.size()) {
    error.message = "invalid order key: " + std::string(key);
    return false;
  }
  part = key.substr(0, static_cast<std::size_t>(length));
  return true;
}

bool validateKey(std::string_view key, KeyError& error) {
  if (key.empty() || key == smallestInteger()) {
    error.message = "invalid order key: " + std::string(key);
    return false;
  }
  std::string_view part;
  if (!integerPart(key, part, error)) return false;
  if (key.size() > part.size() && key.back() == '0') {
    error.message = "invalid order key: " + std::string(key);
    return false;
  }
  return true;
}

// A fraction strictly between a and b (hasB false: open end), appended to `out`.
bool midpoint(std::string_view a, bool hasB, std::string_view b, std::string& out, KeyError& error) {
  while (true) {
    if (hasB && comparePosition(a, b) >= 0) {
      error.message = std::string(a) + " >= " + std::string(b);
      return false;
    }
    if ((!a.empty() && a.back() == '0') || (hasB && !b.empty() && b.back() == '0')) {
      error.message = "trailing zero";
      return false;
    }
    if (hasB && !b.empty()) {
      // Drop the longest common prefix, reading `a` as padded with zeros.
      std::size_t n = 0;
      while (n < b.size() && (n < a.size() ? a[n] : '0') == b[n]) ++n;
      if (n > 0) {
        out.append(b.substr(0, n));
        a = a.substr(std::min(n, a.size()));
        b = b.substr(n);
        continue;
      }
    }
    const int digitA = a.empty() ? 0 : digitOf(a[0]);
    // An empty upper bound has no first digit: the generator then takes the branch for
    // consecutive digits.
    const bool emptyB = hasB && b.empty();
    const int digitB = hasB ? (emptyB ? 0 : digitOf(b[0])) : kBase;
    if (!emptyB && digitB - digitA > 1) {
      out += kDigits[static_cast<std::size_t>((digitA + digitB + 1) / 2)];
      return true;
    }
    if (hasB && b.size() > 1) {
      out += b[0];
      return true;
    }
    out += kDigits[static_cast<std::size_t>(digitA)];
    a = a.empty() ? a : a.substr(1);
    hasB = false;
  }
}

bool validateInteger(std::string_view x, KeyError& error) {
  const int length = integerLength(x, error);
  if (length == 0) return false;
  if (static_cast<std::size_t>(length) != x.size()) {
    error.message = "invalid integer part of order key: " + std::string(x);
    return false;
  }
  return true;
}

// The next integer part, nothing past the largest.
bool incrementInteger(std::string_view x, std::optional<std::string>& result, KeyError& error) {
  if (!validateInteger(x, error)) return false;
  std::string trailing;
  for (std::size_t i = x.size() - 1; i >= 1; --i) {
    const int d = digitOf(x[i]) + 1;
    if (d == kBase) {
      trailing.insert(trailing.begin(), '0');
    } else {
      std::string next(x.substr(0, i));
      next += kDigits[static_cast<std::size_t>(d)];
      next += trailing;
      result = std::move(next);
      return true;
    }
  }
  const int head = headIndex()[static_cast<unsigned char>(x[0])];
  if (head == static_cast<int>(kHeads.size()) - 1) {
    result.reset();
    return true;
  }
  const char h = kHeads[static_cast<std::size_t>(head + 1)];
  const int delta = integerLength(std::string_view(&h, 1), error) - integerLength(x, error);
  std::string next(1, h);
  if (delta > 0) next += trailing + '0';
  else if (delta < 0) next += trailing.substr(1);
  else next += trailing;
  result = std::move(next);
  return true;
}

// The previous integer part, nothing below the smallest.
bool decrementInteger(std::string_view x, std::optional<std::string>& result, KeyError& error) {
  if (!validateInteger(x, error)) return false;
  const char last = kDigits.back();
  std::string trailing;
  for (std::size_t i = x.size() - 1; i >= 1; --i) {
    const int d = digitOf(x[i]) - 1;
    if (d == -1) {
      trailing.insert(trailing.begin(), last);
    } else {
      std::string next(x.substr(0, i));
      next += kDigits[static_cast<std::size_t>(d)];
      next += trailing;
      result = std::move(next);
      return true;
    }
  }
  const int head = headIndex()[static_cast<unsigned char>(x[0])];
  if (head == 0) {
    result.reset();
    return true;
  }
  const char h = kHeads[static_cast<std::size_t>(head - 1)];
  const int delta = integerLength(std::string_view(&h, 1), error) - integerLength(x, error);
  std::string next(1, h);
  if (delta > 0) next += trailing + last;
  else if (delta < 0) next += trailing.substr(1);
  else next += trailing;
  result = std::move(next);
  return true;
}

bool keyBetween(std::optional<std::string_view> a, std::optional<std::string_view> b, std::string& out, KeyError& error) {
  if (a && !validateKey(*a, error)) return false;
  if (b && !validateKey(*b, error)) return false;
  if (a && b) {
    const int order = comparePosition(*a, *b);
    if (order > 0) std::swap(a, b);
    if (order == 0) {
      error.message = std::string(*a) + " >= " + std::string(*b);
      return false;
    }
  }
  std::optional<std::string> stepped;
  if (!a) {
    if (!b) {
      out = "a0";
      return true;
    }
    std::string_view ib;
    integerPart(*b, ib, error);
    const std::string_view fb = b->substr(ib.size());
    if (ib == smallestInteger()) {
      out = std::string(ib);
      return midpoint("", true, fb, out, error);
    }
    if (ib.size() < b->size()) {  // the integer part alone sorts before a key with a fraction
      out = std::string(ib);
      return true;
    }
    if (!decrementInteger(ib, stepped, error)) return false;
    if (!stepped) {
      error.message = "cannot decrement any more";
      return false;
    }
    out = std::move(*stepped);
    return true;
  }
  std::string_view ia;
  integerPart(*a, ia, error);
  const std::string_view fa = a->substr(ia.size());
  if (!b) {
    if (!incrementInteger(ia, stepped, error)) return false;
    if (stepped) {
      out = std::move(*stepped);
      return true;
    }
    out = std::string(ia);
    return midpoint(fa, false, {}, out, error);
  }
  std::string_view ib;
  integerPart(*b, ib, error);
  const std::string_view fb = b->substr(ib.size());
  if (ia == ib) {
    out = std::string(ia);
    return midpoint(fa, true, fb, out, error);
  }
  if (!incrementInteger(ia, stepped, error)) return false;
  if (!stepped) {
    error.message = "cannot increment any more";
    return false;
  }
  if (comparePosition(*stepped, *b) < 0) {
    out = std::move(*stepped);
    return true;
  }
  out = std::string(ia);
  return midpoint(fa, false, {}, out, error);
}

bool keysBetween(std::optional<std::string_view> a, std::optional<std::string_view> b, int n,
                 std::vector<std::string>& out, KeyError& error) {
  if (n <= 0) return true;
  std::string key;
  if (n == 1) {
    if (!keyBetween(a, b, key, error)) return false;
    out.push_back(std::move(key));
    return true;
  }
  if (!b) {
    std::string previous;
    if (!keyBetween(a, b, previous, error)) return false;
    out.push_back(previous);
    for (int i = 0; i < n - 1; ++i) {
      if (!keyBetween(previous, b, key, error)) return false;
      out.push_back(key);
      previous = std::move(key);
    }
    return true;
  }
  if (!a) {
    const std::size_t start = out.size();
    std::string previous;
    if (!keyBetween(a, b, previous, error)) return false;
    out.push_back(previous);
    for (int i = 0; i < n - 1; ++i) {
      if (!keyBetween(a, previous, key, error)) return false;
      out.push_back(key);
      previous = std::move(key);
    }
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(start), out.end());
    return true;
  }
  const int mid = n / 2;
  std::string middle;
  if (!keyBetween(a, b, middle, error)) return false;
  if (!keysBetween(a, std::string_view(middle), mid, out, error)) return false;
  out.push_back(middle);
  return keysBetween(std::string_view(middle), b, n - mid - 1, out, error);
}

// ---- Lines.

// A member as text for ordering and keys: strings as themselves, absent as "".
std::string_view textForOrder(const Value& v, std::string& scratch) {
  if (auto text = textOf(v)) return *text;
  if (isMissing(v)) return {};
  scratch = toText(v);
  return scratch;
}

// A key telling ids apart by kind and value (the text "1" and the number 1 differ).
std::string idKey(const Value& id) {
  std::string key;
  if (auto text = textOf(id)) {
    key += 's';
    key.append(*text);
  } else if (auto number = numberOf(id)) {
    key += 'n';
    key += numberToText(*number);
  } else if (!isMissing(id)) {
    key += 'j';
    key += toJsonText(id);
  }
  return key;
}

bool sameParent(const Value& parentId, const Value& wanted) {
  if (isMissing(parentId)) return isMissing(wanted);
  return strictEquals(parentId, wanted);
}

template <typename Lines, typename Get>
std::optional<std::string> lastInGroup(const Lines& lines, const Value& parentId, Get get) {
  const std::string* best = nullptr;
  for (const auto& entry : lines) {
    const Value& line = get(entry);
    if (!sameParent(member(line, "ParentId"), parentId)) continue;
    const Value* position = findMember(line, "Position");
    if (position == nullptr || !position->is_string()) continue;
    const std::string& text = position->get_ref<const std::string&>();
    if (best == nullptr || comparePosition(text, *best) > 0) best = &text;
  }
  if (best == nullptr) return std::nullopt;
  return *best;
}

LineRefs refsOf(const std::vector<Value>& lines) {
  LineRefs refs;
  refs.reserve(lines.size());
  for (const Value& line : lines) refs.push_back(&line);
  return refs;
}

std::optional<std::string_view> viewOf(const std::optional<std::string>& s) {
  if (!s) return std::nullopt;
  return std::string_view(*s);
}

// Each line's Id and ParentId members (the absent value when a line has none), read once for
// every pass that needs them: a member found by name is most of what these passes cost, the
// more so in WebAssembly.
struct IdRefs {
  std::vector<const Value*> ids, parentIds;
};
IdRefs readIdRefs(const LineRefs& lines) {
  IdRefs refs;
  refs.ids.reserve(lines.size());
  refs.parentIds.reserve(lines.size());
  for (const Value* line : lines) {
    refs.ids.push_back(&member(*line, "Id"));
    refs.parentIds.push_back(&member(*line, "ParentId"));
  }
  return refs;
}

// Index of each line's parent in the list (the first line with that Id), −1 when none. Text
// ids, the usual kind, are indexed by views of their characters; other kinds by idKey, which
// tells them apart from texts. A document with no child line needs no index at all.
std::vector<int> parentIndexes(const LineRefs& lines, const IdRefs& refs) {
  std::vector<int> parents(lines.size(), -1);
  std::vector<const Value*> parentIds(lines.size(), nullptr);
  bool anyParent = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Value& parentId = *refs.parentIds[i];
    if (isMissing(parentId)) continue;
    parentIds[i] = &parentId;
    anyParent = true;
  }
  if (!anyParent) return parents;
  std::unordered_map<std::string_view, int> byText;
  std::unordered_map<std::string, int> byOtherKey;
  byText.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Value& id = *refs.ids[i];
    if (isMissing(id)) continue;
    if (auto text = textOf(id)) byText.emplace(*text, static_cast<int>(i));
    else byOtherKey.emplace(idKey(id), static_cast<int>(i));
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Value* parentId = parentIds[i];
    if (parentId == nullptr) continue;
    if (auto text = textOf(*parentId)) {
      auto it = byText.find(*text);
      if (it != byText.end()) parents[i] = it->second;
    } else if (!byOtherKey.empty()) {
      auto it = byOtherKey.find(idKey(*parentId));
      if (it != byOtherKey.end()) parents[i] = it->second;
    }
  }
  return parents;
}

// A line's two keys as byPosition orders them: its position, then its id. Views into the
// line or into the texts here: keys are read where they stay.
struct OrderKeys {
  std::string_view position, id;
  std::string positionText, idText;  // for keys that are not texts
  void read(const Value& line) { read(line, member(line, "Id")); }
  // With the line's Id member already found.
  void read(const Value& line, const Value& lineId) {
    position = textForOrder(member(line, "Position"), positionText);
    id = textForOrder(lineId, idText);
  }
};

int compareKeys(const OrderKeys& x, const OrderKeys& y) {
  const int order = comparePosition(x.position, y.position);
  return order != 0 ? order : comparePosition(x.id, y.id);
}

// In the order of byPosition. Each line's two keys are read once: read in every comparison,
// they had the line's members searched by name some 2 n log n times.
void sortGroup(std::vector<int>& group, const LineRefs& lines, const IdRefs& refs) {
  std::vector<OrderKeys> keys(group.size());
  for (std::size_t i = 0; i < group.size(); ++i) {
    const auto line = static_cast<std::size_t>(group[i]);
    keys[i].read(*lines[line], *refs.ids[line]);
  }
  // Lines are mostly stored in document order already (each new one after the last): then
  // the stable sort would give the group back as it is, after n log n comparisons.
  bool inOrder = true;
  for (std::size_t i = 1; i < keys.size() && inOrder; ++i) inOrder = compareKeys(keys[i - 1], keys[i]) <= 0;
  if (inOrder) return;
  std::vector<std::size_t> order(group.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t x, std::size_t y) { return compareKeys(keys[x], keys[y]) < 0; });
  std::vector<int> sorted;
  sorted.reserve(group.size());
  for (std::size_t i : order) sorted.push_back(group[i]);
  group = std::move(sorted);
}

}  // namespace

int comparePosition(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    // UTF-8 bytes order as code points; UTF-16 code units differ only in putting
    // characters beyond U+FFFF (lead bytes F0..F4, surrogates in UTF-16) before
    // U+E000..U+FFFF (lead bytes EE, EF).
    if (x >= 0xF0 && (y == 0xEE || y == 0xEF)) return -1;
    if (y >= 0xF0 && (x == 0xEE || x == 0xEF)) return 1;
    return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int byPosition(const Value& x, const Value& y) {
  OrderKeys keysX, keysY;
  keysX.read(x);
  keysY.read(y);
  return compareKeys(keysX, keysY);
}

std::optional<std::string> lastPositionInGroup(const LineRefs& lines, const Value& parentId) {
  return lastInGroup(lines, parentId, [](const Value* line) -> const Value& { return *line; });
}

std::optional<std::string> lastPositionInGroup(const std::vector<Value>& lines, const Value& parentId) {
  return lastInGroup(lines, parentId, [](const Value& line) -> const Value& { return line; });
}

Result<std::string> positionBetween(std::optional<std::string_view> a, std::optional<std::string_view> b) {
  std::string key;
  KeyError error;
  if (!keyBetween(a, b, key, error)) return invalidArgument(std::move(error.message));
  return key;
}

Result<std::vector<std::string>> positionsBetween(std::optional<std::string_view> a, std::optional<std::string_view> b,
                                                  int n) {
  std::vector<std::string> keys;
  if (n <= 0) return keys;
  // Ascending whatever the order of the bounds (a single key swaps them itself).
  if (a && b && comparePosition(*a, *b) > 0) std::swap(a, b);
  keys.reserve(static_cast<std::size_t>(n));
  KeyError error;
  if (!keysBetween(a, b, n, keys, error)) return invalidArgument(std::move(error.message));
  return keys;
}

Result<std::string> positionAfterLast(const LineRefs& lines, const Value& parentId) {
  return positionBetween(viewOf(lastPositionInGroup(lines, parentId)), std::nullopt);
}

Result<std::string> positionAfterLast(const std::vector<Value>& lines, const Value& parentId) {
  return positionBetween(viewOf(lastPositionInGroup(lines, parentId)), std::nullopt);
}

Result<std::vector<std::string>> positionsAfterLast(const LineRefs& lines, const Value& parentId, int n) {
  return positionsBetween(viewOf(lastPositionInGroup(lines, parentId)), std::nullopt, n);
}

Result<std::vector<std::string>> positionsAfterLast(const std::vector<Value>& lines, const Value& parentId, int n) {
  return positionsBetween(viewOf(lastPositionInGroup(lines, parentId)), std::nullopt, n);
}

std::vector<std::size_t> lineTreeOrder(const LineRefs& lines) {
  const IdRefs refs = readIdRefs(lines);
  const std::vector<int> parents = parentIndexes(lines, refs);
  std::vector<std::vector<int>> children(lines.size());
  std::vector<int> top;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (parents[i] < 0) top.push_back(static_cast<int>(i));
    else children[static_cast<std::size_t>(parents[i])].push_back(static_cast<int>(i));
  }
  sortGroup(top, lines, refs);
  for (auto& group : children) sortGroup(group, lines, refs);

  std::vector<std::size_t> out;
  out.reserve(lines.size());
  std::vector<bool> reached(lines.size(), false);
  // Depth first without recursion: a deep line tree cannot exhaust the stack.
  std::vector<std::pair<const std::vector<int>*, std::size_t>> stack{{&top, 0}};
  while (!stack.empty()) {
    auto& [group, next] = stack.back();
    if (next == group->size()) {
      stack.pop_back();
      continue;
    }
    const int line = (*group)[next++];
    if (reached[static_cast<std::size_t>(line)]) continue;
    reached[static_cast<std::size_t>(line)] = true;
    out.push_back(static_cast<std::size_t>(line));
    if (!children[static_cast<std::size_t>(line)].empty()) stack.emplace_back(&children[static_cast<std::size_t>(line)], 0);
  }
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!reached[i]) out.push_back(i);
  return out;
}

LineRefs flattenLineTree(const LineRefs& lines) {
  LineRefs out;
  out.reserve(lines.size());
  for (std::size_t i : lineTreeOrder(lines)) out.push_back(lines[i]);
  return out;
}

LineRefs flattenLineTree(const std::vector<Value>& lines) { return flattenLineTree(refsOf(lines)); }

std::unordered_map<std::string, std::string> computeLineNumbers(const LineRefs& lines, const IsExcluded& isExcluded) {
  const std::size_t count = lines.size();
  std::vector<bool> excluded(count, false);
  if (isExcluded)
    for (std::size_t i = 0; i < count; ++i) excluded[i] = isExcluded(*lines[i]);

  const IdRefs refs = readIdRefs(lines);
  // Ordinals within each group of lines sharing a ParentId, excluded lines skipped.
  std::unordered_map<std::string, std::vector<int>> groups;
  for (std::size_t i = 0; i < count; ++i) groups[idKey(*refs.parentIds[i])].push_back(static_cast<int>(i));
  std::vector<int> ordinal(count, 0);
  for (auto& [key, group] : groups) {
    sortGroup(group, lines, refs);
    int next = 0;
    for (int line : group)
      if (!excluded[static_cast<std::size_t>(line)]) ordinal[static_cast<std::size_t>(line)] = ++next;
  }

  const std::vector<int> parents = parentIndexes(lines, refs);
  const std::string dash(EXCLUDED_LINE_NUMBER);
  enum State : unsigned char { Unknown, OnPath, Done };
  std::vector<State> state(count, Unknown);
  std::vector<std::string> number(count);
  std::vector<int> path;
  for (std::size_t start = 0; start < count; ++start) {
    // Walk up to a line whose number is known, a line at the top of its chain, or a loop.
    path.clear();
    bool loop = false;
    int j = static_cast<int>(start);
    while (true) {
      const auto at = static_cast<std::size_t>(j);
      if (state[at] == Done) break;
      if (state[at] == OnPath) {
        loop = true;
        break;
      }
      state[at] = OnPath;
      path.push_back(j);
      if (excluded[at] || parents[at] < 0) break;
      j = parents[at];
    }
    for (auto k = path.rbegin(); k != path.rend(); ++k) {
      const auto line = static_cast<std::size_t>(*k);
      if (loop || excluded[line]) {
        number[line] = dash;
      } else if (parents[line] < 0) {
        number[line] = std::to_string(ordinal[line]);
      } else {
        const std::string& parent = number[static_cast<std::size_t>(parents[line])];
        number[line] = parent == dash ? dash : parent + "." + std::to_string(ordinal[line]);
      }
      state[line] = Done;
    }
  }

  std::unordered_map<std::string, std::string> byId;
  byId.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Value& id = *refs.ids[i];
    if (!isMissing(id)) byId[toText(id)] = number[i];
  }
  return byId;
}

std::unordered_map<std::string, std::string> computeLineNumbers(const std::vector<Value>& lines,
                                                                const IsExcluded& isExcluded) {
  return computeLineNumbers(refsOf(lines), isExcluded);
}

}  // namespace vorlane::calc
