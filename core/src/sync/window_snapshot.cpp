// Window snapshots: what a starting detached window takes over from the main window.
#include "vorlane/sync/window_snapshot.hpp"

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorlane::sync {
namespace {

// Appends a member without looking for one of that name: the callers' keys are unique (ids
// of one store), and the lookup made building an object of n members take n² steps.
void appendMember(Value& object, const std::string& key, Value value) {
  // The target must already be an object, as get_ref throws on another kind; the callers start
  // from Value::object().
  auto& members = object.get_ref<Value::object_t&>();
  members.emplace_back(key, std::move(value));
}

Value idList(const std::vector<std::string>& ids) {
  Value out = Value::array();
  for (const auto& id : ids) out.push_back(id);
  return out;
}

// Pre-change copies are not counted: takeWindowSnapshot collects them only when one of these three
// sets has an id.
bool hasTracking(const store::WindowState& state) {
  return !state.modifiedIds.empty() || !state.createdIds.empty() || !state.deletedIds.empty();
}

}  // namespace

// Collects the state of each store already made, in the order of getAllStoreNames. Both the value
// form and the byte form are built from this result, and restoreWindowSnapshot is its counterpart.
WindowSnapshot takeWindowSnapshot(const store::StoreRegistry& stores) {
  WindowSnapshot out;
  const auto& made = stores.stores();
  for (const std::string& name : stores.getAllStoreNames()) {
    auto found = made.find(name);
    // A store that is declared but not yet made has nothing to hand over, and looking it up in
    // this map does not make it.
    if (found == made.end()) continue;
    const store::StoreData& data = found->second->data();
    StoreSnapshot part;
    part.name = name;
    store::WindowState& state = part.state;
    state.records.reserve(data.itemsCache.size());
    for (const auto& entry : data.itemsCache) state.records.emplace_back(entry.id, entry.record);
    if (!data.modifiedItemIds.empty() || !data.createdItemIds.empty() || !data.deletedItemIds.empty()) {
      state.modifiedIds = data.modifiedItemIds.ids();
      state.createdIds = data.createdItemIds.ids();
      state.deletedIds = data.deletedItemIds.ids();
      for (const auto& entry : data.originalItems) state.originals.emplace_back(entry.id, entry.record);
    }
    for (const auto& [id, entry] : data.validationState)
      if (data.itemsCache.contains(id)) state.validation.emplace_back(id, entry);
    // The total has two levels: an empty outer optional means no total was recorded, an empty
    // inner one means the recorded total is null.
    if (data.lastKnownTotalItems) part.total = data.lastKnownTotalItems;
    if (!state.records.empty() || hasTracking(state) || part.total) out.stores.push_back(std::move(part));
  }
  return out;
}

// Writes a snapshot into the stores, whichever form it came from. Names this registry does not
// declare are passed over, and a part with only a total sets that total without calling
// restoreFromWindow.
void restoreWindowSnapshot(store::StoreRegistry& stores, const WindowSnapshot& snapshot) {
  for (const StoreSnapshot& part : snapshot.stores) {
    if (!stores.isDeclared(part.name)) continue;
    store::EntityStore* target = stores.getStoreByName(part.name);
    if (part.total) target->setKnownTotalItems(*part.total);
    // Findings are tested here as well, since a snapshot read from a value or from bytes may hold
    // them without any records.
    if (!part.state.records.empty() || hasTracking(part.state) || !part.state.validation.empty())
      target->restoreFromWindow(part.state);
  }
}

// ---- The value form.

Value buildWindowSnapshot(const store::StoreRegistry& stores) {
  // The snapshot is grouped by store, the value by section: "stores", "tracking", "validation" and
  // "totals", each keyed by store name. "stores" is present even when empty; the other three are
  // left out when they have no member.
  const WindowSnapshot snapshot = takeWindowSnapshot(stores);
  Value records = Value::object();
  Value tracking = Value::object();
  Value validation = Value::object();
  Value totals = Value::object();
  for (const StoreSnapshot& part : snapshot.stores) {
    const store::WindowState& state = part.state;
    if (!state.records.empty()) {
      Value byId = Value::object();
      for (const auto& [id, record] : state.records) appendMember(byId, id, *record);
      appendMember(records, part.name, std::move(byId));
    }
    if (hasTracking(state)) {
      Value originals = Value::object();
      for (const auto& [id, record] : state.originals) appendMember(originals, id, *record);
      appendMember(tracking, part.name,
                   Value{{"modifiedIds", idList(state.modifiedIds)},
                         {"createdIds", idList(state.createdIds)},
                         {"deletedIds", idList(state.deletedIds)},
                         {"originals", std::move(originals)}});
    }
    if (!state.validation.empty()) {
      Value byId = Value::object();
      for (const auto& [id, entry] : state.validation) appendMember(byId, id, *entry);
      appendMember(validation, part.name, std::move(byId));
    }
    // Only a total with a number is written. A null total leaves no member, so it reads back as no
    // total, whereas the byte form keeps the two apart.
    if (part.total && *part.total) appendMember(totals, part.name, **part.total);
  }
  Value out = Value::object();
  out["stores"] = std::move(records);
  if (!tracking.empty()) out["tracking"] = std::move(tracking);
  if (!validation.empty()) out["validation"] = std::move(validation);
  if (!totals.empty()) out["totals"] = std::move(totals);
  return out;
}

namespace {

// A missing or null list reads as empty. One element that is not a string refuses the whole list,
// with the store and the key named in the message.
Result<std::vector<std::string>> readIds(const Value& tracking, std::string_view key, const std::string& name) {
  std::vector<std::string> out;
  const Value* list = findMember(tracking, key);
  if (!list || list->is_null()) return out;
  const std::string refusal = "snapshot tracking of " + name + ": " + std::string(key) + " must be a list of ids";
  if (!list->is_array()) return invalidArgument(refusal);
  for (const Value& id : *list) {
    if (!id.is_string()) return invalidArgument(refusal);
    out.push_back(id.get<std::string>());
  }
  return out;
}

// The three id lists are all read before any is moved into the state. Originals that turn out
// malformed can leave the state partly filled, which does no harm because the caller returns the
// error and drops what it has read.
Status readTracking(const Value& value, const std::string& name, store::WindowState& state) {
  if (!value.is_object()) return invalidArgument("snapshot tracking of " + name + " must be an object");
  auto modified = readIds(value, "modifiedIds", name);
  if (!modified) return modified.error();
  auto created = readIds(value, "createdIds", name);
  if (!created) return created.error();
  auto deleted = readIds(value, "deletedIds", name);
  if (!deleted) return deleted.error();
  state.modifiedIds = std::move(*modified);
  state.createdIds = std::move(*created);
  state.deletedIds = std::move(*deleted);
  if (const Value* originals = findMember(value, "originals"); originals && !originals->is_null()) {
    if (!originals->is_object()) return invalidArgument("snapshot originals of " + name + " must map ids to records");
    for (auto it = originals->begin(); it != originals->end(); ++it) {
      if (!it.value().is_object()) return invalidArgument("snapshot originals of " + name + " must map ids to records");
      state.originals.emplace_back(it.key(), std::make_shared<const Record>(it.value()));
    }
  }
  return okStatus();
}

// Returns null both for an absent section and for one of the wrong kind; only the latter sets the
// status. The status is never reset to ok, so the caller can read all four sections and check
// once. With two malformed sections the later one gives the message.
const Value* objectPart(const Value& snapshot, std::string_view key, Status& status) {
  const Value* part = findMember(snapshot, key);
  if (!part || part->is_null()) return nullptr;
  if (!part->is_object()) status = invalidArgument("snapshot " + std::string(key) + " must be an object");
  return part->is_object() ? part : nullptr;
}

}  // namespace

Status applyWindowSnapshot(store::StoreRegistry& stores, const Value& snapshot) {
  if (!snapshot.is_object()) return invalidArgument("a snapshot must be an object");
  Status status = okStatus();
  const Value* records = objectPart(snapshot, "stores", status);
  const Value* tracking = objectPart(snapshot, "tracking", status);
  const Value* validation = objectPart(snapshot, "validation", status);
  const Value* totals = objectPart(snapshot, "totals", status);
  if (!status) return status;

  // Read everything first, so a malformed part leaves the stores as they were.
  WindowSnapshot read;
  // Store name to index in read.stores. An index stays right when the vector grows, where a stored
  // pointer would not.
  std::unordered_map<std::string, std::size_t> position;
  // Finds or starts the part of a store, so that sections naming the same store fill one part. If
  // totals names "a" and records names "b" and then "a", the indexes are 0, 1 and again 0. The
  // returned pointer holds only until the next call, which may move the vector's elements.
  auto partOf = [&](const std::string& name) -> StoreSnapshot* {
    // Callers skip a null part before checking its content, so a malformed entry of an undeclared
    // store does not refuse the snapshot.
    if (!stores.isDeclared(name)) return nullptr;
    auto [it, added] = position.emplace(name, read.stores.size());
    if (added) read.stores.push_back(StoreSnapshot{name, {}, std::nullopt});
    return &read.stores[it->second];
  };
  if (totals) {
    for (auto it = totals->begin(); it != totals->end(); ++it) {
      StoreSnapshot* part = partOf(it.key());
      if (!part) continue;
      if (!it.value().is_number() && !it.value().is_null())
        return invalidArgument("snapshot total of " + it.key() + " must be a number");
      // A null here sets the outer optional with an empty inner one: the total is handed over as
      // null instead of being left alone.
      part->total = it.value().is_null() ? std::optional<double>() : std::optional<double>(it.value().get<double>());
    }
  }
  if (records) {
    for (auto it = records->begin(); it != records->end(); ++it) {
      StoreSnapshot* part = partOf(it.key());
      if (!part) continue;
      if (!it.value().is_object()) return invalidArgument("snapshot records of " + it.key() + " must map ids to records");
      part->state.records.reserve(it.value().size());
      for (auto record = it.value().begin(); record != it.value().end(); ++record) {
        if (!record.value().is_object())
          return invalidArgument("snapshot records of " + it.key() + " must map ids to records");
        part->state.records.emplace_back(record.key(), std::make_shared<const Record>(record.value()));
      }
    }
  }
  if (tracking) {
    for (auto it = tracking->begin(); it != tracking->end(); ++it) {
      StoreSnapshot* part = partOf(it.key());
      if (!part) continue;
      if (Status s = readTracking(it.value(), it.key(), part->state); !s) return s;
    }
  }
  if (validation) {
    for (auto it = validation->begin(); it != validation->end(); ++it) {
      StoreSnapshot* part = partOf(it.key());
      if (!part) continue;
      const std::string refusal = "snapshot validation of " + it.key() + " must map ids to entries";
      if (!it.value().is_object()) return invalidArgument(refusal);
      for (auto entry = it.value().begin(); entry != it.value().end(); ++entry) {
        if (!entry.value().is_object()) return invalidArgument(refusal);
        part->state.validation.emplace_back(entry.key(), std::make_shared<const Value>(entry.value()));
      }
    }
  }
  restoreWindowSnapshot(stores, read);
  return okStatus();
}

// ---- The byte form.
//
// "VWS1", the field names, then per store: its name, its total, its records (id, value), its
// three sets, its pre-change copies, its distinct entries of findings and the (id, entry)
// pairs. Counts and lengths are LEB128; a value is a tag and its content, an object's member
// names are positions in the field-name table.

namespace {

constexpr std::string_view kMagic = "VWS1";
// ValueReader::value calls itself for each nested level, so the nesting of the input would
// otherwise decide the stack use. The outermost value has depth 0 and a value at depth 257 is
// refused.
constexpr int kMaxDepth = 256;

// The enumerators' positions are the bytes written, from Null as 0 to Undefined as 9. Reordering
// them or inserting one changes the meaning of the bytes, so the writer and the reader must agree
// on this list.
enum Tag : std::uint8_t { Null, False, True, Integer, Unsigned, Float, Text, Array, Object, Undefined };
// One byte for the two levels of a part's total; only CountTotal is followed by a number.
enum TotalKind : std::uint8_t { NoTotal, NullTotal, CountTotal };

class ByteWriter {
 public:
  std::string out;

  void byte(std::uint8_t b) { out.push_back(static_cast<char>(b)); }
  // Seven bits per byte, lowest first, with the high bit set while more follow. 300 gives 0xAC
  // (its low seven bits, 0x2C, plus 0x80) and then 0x02, as 300 >> 7 is 2.
  void count(std::uint64_t n) {
    while (n >= 0x80) {
      byte(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    byte(static_cast<std::uint8_t>(n));
  }
  void text(std::string_view s) {
    count(s.size());
    out.append(s);
  }
  // The bits of the double go out lowest byte first, whatever the byte order of the machine, so
  // the value comes back bit for bit. 1.0 gives six zero bytes, then 0xF0 and 0x3F.
  void number(double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(bits >> (8 * i)));
  }
};

// Writes values to the body while collecting the member names they use, so the name table is
// complete only after the last value. The names are views of the keys inside the written values:
// those values must live until the table has been written.
class ValueWriter {
 public:
  ByteWriter body;
  std::vector<std::string_view> names;

  void value(const Value& v) {
    switch (v.type()) {
      case Value::value_t::boolean:
        body.byte(v.get<bool>() ? True : False);
        return;
      case Value::value_t::number_integer: {
        const auto n = v.get<std::int64_t>();
        body.byte(Integer);
        // Zigzag form, which keeps small negative numbers short. For -3 the shift gives -6, and
        // the XOR with all ones (n >> 63 of a negative) gives 5; for 3 it gives 6.
        body.count((static_cast<std::uint64_t>(n) << 1) ^ static_cast<std::uint64_t>(n >> 63));
        return;
      }
      case Value::value_t::number_unsigned:
        body.byte(Unsigned);
        body.count(v.get<std::uint64_t>());
        return;
      case Value::value_t::number_float:
        body.byte(Float);
        body.number(v.get<double>());
        return;
      case Value::value_t::string:
        body.byte(Text);
        body.text(v.get_ref<const std::string&>());
        return;
      case Value::value_t::array:
        body.byte(Array);
        body.count(v.size());
        for (const Value& item : v) value(item);
        return;
      case Value::value_t::object:
        body.byte(Object);
        body.count(v.size());
        for (auto it = v.begin(); it != v.end(); ++it) {
          body.count(nameIndex(it.key()));
          value(it.value());
        }
        return;
      case Value::value_t::discarded:
        // A tag of its own keeps this kind apart from null; the reader turns it back into
        // undefinedValue().
        body.byte(Undefined);
        return;
      default:  // null (and binary, which records never hold)
        body.byte(Null);
        return;
    }
  }

 private:
  // A new name takes the next position, a known one keeps its own. Records with the members Id,
  // Name and then Name, City write 0, 1 and 1, 2.
  std::size_t nameIndex(std::string_view name) {
    auto [it, added] = index_.emplace(name, names.size());
    if (added) names.push_back(name);
    return it->second;
  }
  std::unordered_map<std::string_view, std::size_t> index_;
};

// Reads forward through the input and remembers failure. A read that cannot be met returns zero or
// empty text and sets a flag that is never cleared, so callers may go on with the placeholder
// result and check failed() in their loops and once at the end.
class ByteReader {
 public:
  explicit ByteReader(std::string_view in) : in_(in) {}
  bool failed() const { return failed_; }
  bool atEnd() const { return at_ == in_.size(); }
  bool fail() {
    failed_ = true;
    return false;
  }

  std::uint8_t byte() {
    if (at_ >= in_.size()) return fail(), 0;
    return static_cast<std::uint8_t>(in_[at_++]);
  }
  std::uint64_t count() {
    std::uint64_t n = 0;
    // At most ten bytes, with shifts 0 to 63; a tenth byte that still announces another one is a
    // failure. 0xAC 0x02 gives 0x2C | (2 << 7), which is 300.
    for (int shift = 0; shift < 64; shift += 7) {
      const std::uint8_t b = byte();
      if (failed_) return 0;
      n |= static_cast<std::uint64_t>(b & 0x7f) << shift;
      if ((b & 0x80) == 0) return n;
    }
    return fail(), 0;
  }
  // A count of items that take at least one byte each: never more than the bytes left.
  std::size_t items() {
    const std::uint64_t n = count();
    // at_ never passes the size, so the subtraction cannot wrap. The bound also limits what
    // callers reserve: with 5 bytes left, a count of 6 fails before any memory is asked for.
    if (n > in_.size() - at_) return fail(), 0;
    return static_cast<std::size_t>(n);
  }
  // The result is a view of the input, not a copy; whoever keeps the text makes a string of it.
  std::string_view text() {
    const std::size_t n = items();
    if (failed_) return {};
    std::string_view out = in_.substr(at_, n);
    at_ += n;
    return out;
  }
  double number() {
    if (in_.size() - at_ < 8) return fail(), 0;
    std::uint64_t bits = 0;
    // The cast to uint8_t comes first because a char with its high bit set could otherwise be
    // sign-extended and overwrite the higher bytes.
    for (int i = 0; i < 8; ++i) bits |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(in_[at_ + i])) << (8 * i);
    at_ += 8;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }

 private:
  std::string_view in_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

// Reads what ValueWriter wrote. It keeps references to the reader and the name table, so both must
// outlive it, and the table must be filled before the first object is read.
class ValueReader {
 public:
  ValueReader(ByteReader& in, const std::vector<std::string>& names) : in_(in), names_(names) {}

  Value value(int depth = 0) {
    if (depth > kMaxDepth) return in_.fail(), Value();
    // At the end of the input byte() returns 0, which looks like Null here. The reader's flag, not
    // the returned value, tells that the read failed.
    switch (in_.byte()) {
      case Null:
        return Value(nullptr);
      case False:
        return Value(false);
      case True:
        return Value(true);
      case Integer: {
        const std::uint64_t z = in_.count();
        // Undoes the zigzag: the right side is all ones for an odd z and zero for an even one. 5
        // gives 2 ^ all ones, which is -3; 6 gives 3 ^ 0, which is 3.
        return Value(static_cast<std::int64_t>((z >> 1) ^ (~(z & 1) + 1)));
      }
      case Unsigned:
        return Value(in_.count());
      case Float:
        return Value(in_.number());
      case Text:
        return Value(std::string(in_.text()));
      case Array: {
        const std::size_t n = in_.items();
        Value out = Value::array();
        auto& items = out.get_ref<Value::array_t&>();
        items.reserve(n);
        // Stops at the first failure and returns the items read so far; the flag makes the caller
        // discard them.
        for (std::size_t i = 0; i < n && !in_.failed(); ++i) items.push_back(value(depth + 1));
        return out;
      }
      case Object: {
        const std::size_t n = in_.items();
        Value out = Value::object();
        auto& members = out.get_ref<Value::object_t&>();
        members.reserve(n);
        for (std::size_t i = 0; i < n && !in_.failed(); ++i) {
          const std::uint64_t name = in_.count();
          // Checked before the table is indexed, since the position comes straight from the input.
          if (name >= names_.size()) return in_.fail(), Value();
          // The writer wrote each member of an object once: no lookup for an earlier one.
          members.emplace_back(names_[name], value(depth + 1));
        }
        return out;
      }
      case Undefined:
        return undefinedValue();
      default:
        return in_.fail(), Value();
    }
  }

  // Used for records, pre-change copies and entries of findings, all of which must be objects.
  // Another kind gives a null pointer together with a failure, so no null gets into a snapshot
  // that is returned.
  store::RecordPtr record() {
    Value v = value();
    if (!v.is_object()) return in_.fail(), nullptr;
    return std::make_shared<const Record>(std::move(v));
  }

 private:
  ByteReader& in_;
  const std::vector<std::string>& names_;
};

void writeIds(ValueWriter& w, const std::vector<std::string>& ids) {
  w.body.count(ids.size());
  for (const auto& id : ids) w.body.text(id);
}

std::vector<std::string> readIdList(ByteReader& in) {
  std::vector<std::string> out;
  const std::size_t n = in.items();
  out.reserve(n);
  for (std::size_t i = 0; i < n && !in.failed(); ++i) out.emplace_back(in.text());
  return out;
}

}  // namespace

// Writes the stores in exactly the order readWindowSnapshotBytes reads them, so a change to one
// needs the same change in the other. The body is built first, because the name table that stands
// before it is known only when every value has been written.
std::string buildWindowSnapshotBytes(const store::StoreRegistry& stores) {
  const WindowSnapshot snapshot = takeWindowSnapshot(stores);
  ValueWriter w;
  w.body.count(snapshot.stores.size());
  for (const StoreSnapshot& part : snapshot.stores) {
    const store::WindowState& state = part.state;
    w.body.text(part.name);
    if (!part.total) {
      w.body.byte(NoTotal);
    } else if (!*part.total) {
      w.body.byte(NullTotal);
    } else {
      w.body.byte(CountTotal);
      w.body.number(**part.total);
    }
    w.body.count(state.records.size());
    for (const auto& [id, record] : state.records) {
      w.body.text(id);
      w.value(*record);
    }
    writeIds(w, state.modifiedIds);
    writeIds(w, state.createdIds);
    writeIds(w, state.deletedIds);
    w.body.count(state.originals.size());
    for (const auto& [id, record] : state.originals) {
      w.body.text(id);
      w.value(*record);
    }
    // Each distinct entry once, then the records' positions in that list.
    std::unordered_map<const Value*, std::size_t> entryIndex;
    std::vector<const Value*> entries;
    std::vector<std::size_t> positions;
    positions.reserve(state.validation.size());
    for (const auto& [id, entry] : state.validation) {
      // Entries are told apart by address, not content: records sharing one object share its
      // position. Pointers A, B, A give the list A, B and the positions 0, 1, 0.
      auto [it, added] = entryIndex.emplace(entry.get(), entries.size());
      if (added) entries.push_back(entry.get());
      positions.push_back(it->second);
    }
    // The entries go before the pairs, so the reader can check each position as soon as it meets
    // it.
    w.body.count(entries.size());
    for (const Value* entry : entries) w.value(*entry);
    w.body.count(state.validation.size());
    for (std::size_t i = 0; i < state.validation.size(); ++i) {
      w.body.text(state.validation[i].first);
      w.body.count(positions[i]);
    }
  }
  ByteWriter out;
  // The extra 1024 bytes are room for the mark and the name table; a longer table only makes the
  // string grow.
  out.out.reserve(w.body.out.size() + 1024);
  out.out.append(kMagic);
  out.count(w.names.size());
  for (std::string_view name : w.names) out.text(name);
  out.out += w.body.out;
  // A member of a local object is not moved on return by itself; without the move the whole text
  // would be copied.
  return std::move(out.out);
}

// Gives back a whole snapshot or an error, never a part of one, and touches no store.
Result<WindowSnapshot> readWindowSnapshotBytes(std::string_view bytes) {
  const auto damaged = [] { return invalidArgument("the window snapshot is damaged or of another version"); };
  // Input shorter than the mark gives a shorter view that cannot equal it, so the substr below
  // always starts within the input.
  if (bytes.substr(0, kMagic.size()) != kMagic) return damaged();
  ByteReader in(bytes.substr(kMagic.size()));
  std::vector<std::string> names;
  const std::size_t nameCount = in.items();
  names.reserve(nameCount);
  for (std::size_t i = 0; i < nameCount && !in.failed(); ++i) names.emplace_back(in.text());
  ValueReader values(in, names);

  WindowSnapshot out;
  const std::size_t storeCount = in.items();
  for (std::size_t s = 0; s < storeCount && !in.failed(); ++s) {
    StoreSnapshot part;
    part.name = std::string(in.text());
    switch (in.byte()) {
      case NoTotal:
        break;
      case NullTotal:
        // Assigning an empty inner optional sets the outer one, which is what distinguishes this
        // case from NoTotal.
        part.total = std::optional<double>();
        break;
      case CountTotal:
        part.total = std::optional<double>(in.number());
        break;
      default:
        in.fail();
    }
    store::WindowState& state = part.state;
    const std::size_t recordCount = in.items();
    state.records.reserve(recordCount);
    for (std::size_t i = 0; i < recordCount && !in.failed(); ++i) {
      // The id is read in a statement of its own because it comes first in the bytes. As two
      // arguments of one call, the id and the record could be read in either order.
      std::string id(in.text());
      state.records.emplace_back(std::move(id), values.record());
    }
    state.modifiedIds = readIdList(in);
    state.createdIds = readIdList(in);
    state.deletedIds = readIdList(in);
    const std::size_t originalCount = in.items();
    for (std::size_t i = 0; i < originalCount && !in.failed(); ++i) {
      std::string id(in.text());
      state.originals.emplace_back(std::move(id), values.record());
    }
    std::vector<store::ValidationPtr> entries;
    const std::size_t entryCount = in.items();
    entries.reserve(entryCount);
    // Each entry is made once, and the pairs below copy its pointer, so records that shared
    // findings when written share them again.
    for (std::size_t i = 0; i < entryCount && !in.failed(); ++i) entries.push_back(values.record());
    const std::size_t pairCount = in.items();
    state.validation.reserve(pairCount);
    for (std::size_t i = 0; i < pairCount && !in.failed(); ++i) {
      std::string id(in.text());
      const std::uint64_t entry = in.count();
      // A position outside the list fails the read; the loop over the stores then stops on the
      // same flag.
      if (entry >= entries.size()) {
        in.fail();
        break;
      }
      state.validation.emplace_back(std::move(id), entries[entry]);
    }
    out.stores.push_back(std::move(part));
  }
  // Every failure of the nested reads ends up here, and what was read is dropped. Bytes left over
  // after the last store are refused too.
  if (in.failed() || !in.atEnd()) return damaged();
  return out;
}

Status applyWindowSnapshotBytes(store::StoreRegistry& stores, std::string_view bytes) {
  // Reading is finished before restoring begins, so damaged bytes leave the stores as they were.
  auto read = readWindowSnapshotBytes(bytes);
  if (!read) return read.error();
  restoreWindowSnapshot(stores, *read);
  return okStatus();
}

}  // namespace vorlane::sync
