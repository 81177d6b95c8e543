/*
 * Keeps records, deletion and creation marks and parameter values in memory, and serves them to
 * the validators as their context. Each store holds its records in insertion order beside an index
 * from Id to position, and the two must change together. Changes to a store also draw a new
 * version, which tells uniqueness indexes built earlier that they are out of date. A context
 * creates stores on demand when written to but not when read. A JSON description can fill it in
 * one call, which stops at the first malformed part.
 */
#include "vorlane/entities/validators/memory_context.hpp"

#include <atomic>

namespace vorlane::validators {
namespace {

// Versions are drawn from one counter, so a store made where another one was never shows a
// version that an index of the old one was built at.
std::uint64_t nextVersion() {
  // The counter is atomic because stores on different threads may draw from it at once.
  // Incrementing first makes 1 the first version, so 0 is never given out.
  static std::atomic<std::uint64_t> counter{0};
  return ++counter;
}

}  // namespace

MemoryStore::MemoryStore() : version_(nextVersion()) {}

MemoryStore::MemoryStore(const std::vector<Record>& records) : MemoryStore() {
  // The result of put is ignored, so records without a text Id are left out silently; fillContext
  // calls put itself in order to report them.
  for (const Record& r : records) put(r);
}

bool MemoryStore::put(Record record) {
  const auto id = textOf(member(record, "Id"));
  if (!id) return false;
  // The id is copied before the record is moved, since the view points into the record's own text.
  std::string key(*id);
  version_ = nextVersion();
  auto it = index_.find(key);
  if (it != index_.end()) {
    // A known Id is replaced in place: its position, and so the visiting order, stays the same and
    // the index needs no change.
    records_[it->second] = std::move(record);
    return true;
  }
  // The size before push_back is the position the new record is about to take.
  index_.emplace(std::move(key), records_.size());
  records_.push_back(std::move(record));
  return true;
}

bool MemoryStore::remove(std::string_view id) {
  auto it = index_.find(id);
  if (it == index_.end()) return false;
  const std::size_t at = it->second;
  index_.erase(it);
  records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(at));
  // Erasing shifts the later records down by one, so their positions must follow. With A, B, C at
  // 0, 1, 2, removing B leaves C at 1.
  for (auto& [key, position] : index_)
    if (position > at) --position;
  version_ = nextVersion();
  return true;
}

// The mark is held apart from the records: the record stays cached and visible to getById, and the
// id need not belong to a cached record.
void MemoryStore::markDeleted(std::string_view id, bool deleted) {
  version_ = nextVersion();
  if (deleted) deleted_.emplace(std::string(id), true);
  else if (auto it = deleted_.find(id); it != deleted_.end()) deleted_.erase(it);
}

void MemoryStore::markCreated(std::string_view id, bool created) {
  version_ = nextVersion();
  if (created) created_.emplace(std::string(id), true);
  else if (auto it = created_.find(id); it != created_.end()) created_.erase(it);
}

const Value* MemoryStore::getById(std::string_view id) const {
  auto it = index_.find(id);
  // The pointer leads into records_, so it must not be kept across a put or remove, which can move
  // or replace the record.
  return it == index_.end() ? nullptr : &records_[it->second];
}

void MemoryStore::forEachCached(const std::function<void(const Value& record)>& visit) const {
  for (const Record& r : records_) visit(r);
}

void MemoryValidatorContext::setParameter(std::string key, Value typed) {
  // An undefined value removes the override, so param falls back to the parameter records for that
  // key.
  if (isUndefined(typed)) typed_.erase(key);
  else typed_[std::move(key)] = std::move(typed);
}

MemoryStore& MemoryValidatorContext::store(std::string_view endpoint) {
  auto it = stores_.find(endpoint);
  // An unknown endpoint gets an empty store, after which getStore finds one too; validators can
  // tell an empty store from none.
  if (it == stores_.end()) it = stores_.emplace(std::string(endpoint), MemoryStore{}).first;
  return it->second;
}

Value MemoryValidatorContext::param(std::string_view key) const {
  if (auto it = typed_.find(key); it != typed_.end()) return it->second;
  return parameters_.getTypedValue(key);
}

const entities::StoreView* MemoryValidatorContext::getStore(std::string_view endpoint) const {
  auto it = stores_.find(endpoint);
  return it == stores_.end() ? nullptr : &it->second;
}

namespace {

// Checks one object of id lists and hands each endpoint and id to mark. Ids before a malformed
// entry have already been marked when the error is returned.
Status idLists(const Value& description, const char* name, const std::function<void(std::string_view, std::string_view)>& mark) {
  const Value& lists = member(description, name);
  if (isMissing(lists)) return okStatus();
  if (!lists.is_object()) return invalidArgument(std::string(name) + " must be an object of id lists by endpoint");
  for (auto it = lists.begin(); it != lists.end(); ++it) {
    if (!it.value().is_array()) return invalidArgument(std::string(name) + "." + it.key() + " must be a list of ids");
    for (const Value& id : it.value()) {
      if (!id.is_string()) return invalidArgument(std::string(name) + "." + it.key() + " must hold text ids");
      mark(it.key(), id.get_ref<const std::string&>());
    }
  }
  return okStatus();
}

}  // namespace

Status fillContext(MemoryValidatorContext& context, const Value& description) {
  if (isMissing(description)) return okStatus();
  if (!description.is_object()) return invalidArgument("the context must be an object");
  const Value& stores = member(description, "stores");
  if (!isMissing(stores)) {
    if (!stores.is_object()) return invalidArgument("stores must be an object of record lists by endpoint");
    for (auto it = stores.begin(); it != stores.end(); ++it) {
      if (!it.value().is_array()) return invalidArgument("stores." + it.key() + " must be a list of records");
      // The store is created before its records are read, so an endpoint with an empty list still
      // ends up with a store.
      MemoryStore& store = context.store(it.key());
      for (const Value& record : it.value())
        if (!store.put(record)) return invalidArgument("stores." + it.key() + " holds a record without text Id");
    }
  }
  const Value& parameters = member(description, "parameters");
  if (!isMissing(parameters)) {
    if (!parameters.is_array()) return invalidArgument("parameters must be a list of Parameter records");
    std::vector<Record> records(parameters.begin(), parameters.end());
    context.setParameterRecords(std::move(records));
  }
  const Value& typed = member(description, "params");
  if (!isMissing(typed)) {
    if (!typed.is_object()) return invalidArgument("params must be an object of values by key");
    for (auto it = typed.begin(); it != typed.end(); ++it) context.setParameter(it.key(), it.value());
  }
  // Marks come after the records, but they create the store themselves when the description lists
  // no records for that endpoint.
  if (auto s = idLists(description, "deleted", [&](std::string_view e, std::string_view id) { context.store(e).markDeleted(id); }); !s)
    return s;
  return idLists(description, "created", [&](std::string_view e, std::string_view id) { context.store(e).markCreated(id); });
}

}  // namespace vorlane::validators
