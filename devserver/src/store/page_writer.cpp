// Fetch answers written from their rows.
#include "store/page_writer.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <unordered_set>

#include "vorlane/params/catalogue.hpp"

namespace vorlane::devserver {

using entities::FieldKind;

namespace {

// Texts to numbers, open addressing: the keys of one relation step (a few hundred at most)
// without one allocation per key.
class KeyTable {
 public:
  explicit KeyTable(size_t expected) {
    size_t n = 16;
    while (n < expected * 2) n *= 2;
    slots_.assign(n, 0);
    entries_.reserve(expected);
  }
  // The value stored for `key`, after storing `value` when there was none.
  uint32_t& insert(std::string_view key, uint32_t value, bool& inserted) {
    size_t i = slot(key);
    inserted = slots_[i] == 0;
    if (inserted) {
      entries_.push_back(Entry{key, value});
      slots_[i] = static_cast<uint32_t>(entries_.size());
      if (entries_.size() * 2 > slots_.size()) grow();
      return entries_.back().value;
    }
    return entries_[slots_[i] - 1].value;
  }
  const uint32_t* find(std::string_view key) const {
    uint32_t at = slots_[slot(key)];
    return at ? &entries_[at - 1].value : nullptr;
  }

 private:
  struct Entry {
    std::string_view key;
    uint32_t value;
  };
  size_t slot(std::string_view key) const {
    size_t mask = slots_.size() - 1;
    size_t i = std::hash<std::string_view>{}(key)&mask;
    while (slots_[i] != 0 && entries_[slots_[i] - 1].key != key) i = (i + 1) & mask;
    return i;
  }
  void grow() {
    std::vector<uint32_t> old(slots_.size() * 2, 0);
    slots_.swap(old);
    for (uint32_t n = 1; n <= entries_.size(); ++n) slots_[slot(entries_[n - 1].key)] = n;
  }
  std::vector<uint32_t> slots_;
  std::vector<Entry> entries_;
};

constexpr uint32_t kNone = 0xFFFFFFFFu;
constexpr size_t kCachedRowBytes = 256u * 1024 * 1024;

}  // namespace

const PageShape& PageCache::shape(const EntityInfo& e) {
  auto it = shapes_.find(&e);
  if (it != shapes_.end()) return it->second;
  PageShape s;
  s.columnsOfT = "t.rowid";
  for (size_t i = 0; i < e.columns.size(); ++i) {
    const Column& c = e.columns[i];
    std::string prefix;
    appendJsonText(prefix, Value(c.name));
    prefix += ':';
    s.prefixes.push_back(std::move(prefix));
    // Relations link records through ids and foreign keys only.
    bool key = c.name == "Id" || !c.target.empty();
    if (c.name == "Id") s.idSlot = static_cast<int>(s.keyCount);
    s.slots.push_back(key ? static_cast<int>(s.keyCount++) : -1);
    s.secret.push_back(e.registryName != "parameter" && isSecretField(e, c.name));
    if (e.registryName == "parameter" && c.name == "Name") s.parameterName = static_cast<int>(i);
    if (e.registryName == "parameter" && c.name == "Value") s.parameterValue = static_cast<int>(i);
    s.columnsOfT += ", t." + quoteIdent(c.name);
  }
  return shapes_.emplace(&e, std::move(s)).first->second;
}

void PageCache::refresh(Database& db) {
  auto st = db.prepare("PRAGMA data_version");
  st->step();
  std::pair<int64_t, int64_t> now{db.totalChanges(), st->getInt(0)};
  if (version_ != now || bytes_ > kCachedRowBytes) {
    rows_.clear();
    rowids_.clear();
    bytes_ = 0;
  }
  version_ = now;
}

PageWriter::PageWriter(Database& db, PageCache& cache, const Principal& who)
    : db_(db), cache_(cache), who_(who), scratch_(Value("")) {}

std::vector<uint32_t> PageWriter::readRows(const EntityInfo& e, Statement& st) {
  std::vector<int64_t> rowids;
  while (st.step()) rowids.push_back(st.getInt(0));
  return recordsOf(e, rowids);
}

std::vector<uint32_t> PageWriter::recordsOf(const EntityInfo& e, const std::vector<int64_t>& rowids) {
  auto& rows = cache_.rows(e, !who_.admin);
  std::vector<int64_t> missing;
  std::unordered_set<int64_t> asked;
  for (int64_t id : rowids) {
    if (!rows.count(id) && asked.insert(id).second) missing.push_back(id);
  }
  const PageShape& shape = cache_.shape(e);
  const size_t chunk = 500;
  for (size_t start = 0; start < missing.size(); start += chunk) {
    size_t n = std::min(chunk, missing.size() - start);
    std::string sql = "SELECT " + shape.columnsOfT + " FROM " + quoteIdent(e.table) + " t WHERE t.rowid IN (";
    for (size_t i = 0; i < n; ++i) sql += i ? ",?" : "?";
    sql += ")";
    auto st = db_.prepare(sql);
    for (size_t i = 0; i < n; ++i) st->bind(static_cast<int>(i + 1), missing[start + i]);
    while (st->step()) keep(e, shape, *st, st->getInt(0));
  }
  std::vector<uint32_t> out;
  out.reserve(rowids.size());
  for (int64_t id : rowids) {
    auto it = rows.find(id);
    if (it == rows.end()) continue;  // gone between the two reads: cannot happen under the lock
    records_.push_back(Record{&e, &it->second, -1, -1});
    out.push_back(static_cast<uint32_t>(records_.size() - 1));
  }
  return out;
}

void PageWriter::keep(const EntityInfo& e, const PageShape& shape, const Statement& st, int64_t rowid) {
  PageRow& row = cache_.rows(e, !who_.admin)[rowid];
  readRow(e, shape, st, row);
  if (shape.idSlot >= 0 && row.keys[static_cast<size_t>(shape.idSlot)]) {
    cache_.rowids(e).emplace(row.key(static_cast<size_t>(shape.idSlot)), rowid);
  }
  cache_.counted(row.text.size() + row.raw.size() + row.ends.size() * 4 + row.keys.size() * 12 + 64);
}

void PageWriter::embed(const EntityInfo& e, const std::vector<uint32_t>& records, const std::vector<std::string>& segments,
                       size_t index) {
  if (index >= segments.size() || records.empty()) return;
  const std::string& name = segments[index];
  auto rel = catalog().relation(e, name);
  if (!rel) throw Error(invalidArgument("Relation inconnue : " + name));
  const EntityInfo& target = *rel->target;
  // A member of that name that is a column stays the column and nothing goes under it: no
  // column holding JSON is named as a relation.
  bool isColumn = false;
  for (const auto& c : e.columns) isColumn = isColumn || c.name == name;
  std::vector<uint32_t> next;
  std::vector<uint32_t> todo;
  for (uint32_t r : records) {
    if (isColumn) continue;
    // Records already holding this relation (from an earlier path sharing the prefix) keep it.
    if (const Link* existing = linkOf(r, name)) {
      next.insert(next.end(), linked_.begin() + existing->begin, linked_.begin() + existing->begin + existing->count);
    } else {
      todo.push_back(r);
    }
  }
  if (!todo.empty()) {
    const int localSlot = slotOf(e, rel->localKey);
    const int remoteSlot = slotOf(target, rel->remoteKey);
    // The keys' texts stay in place: rows are kept until the request ends.
    std::vector<std::string_view> keys;
    {
      KeyTable seen(todo.size());
      for (uint32_t r : todo) {
        bool inserted = false;
        if (auto k = keyOf(r, localSlot)) {
          seen.insert(*k, 0, inserted);
          if (inserted) keys.push_back(*k);
        }
      }
    }
    std::vector<int64_t> rowids;
    if (!rel->collection && rel->remoteKey == "Id") {
      // Ids of rows already kept are known: only the others are looked up.
      auto& byId = cache_.rowids(target);
      std::vector<std::string_view> unknown;
      for (std::string_view k : keys) {
        auto it = byId.find(std::string(k));
        if (it != byId.end()) rowids.push_back(it->second);
        else unknown.push_back(k);
      }
      keys.swap(unknown);
    }
    const size_t chunk = 500;
    // Only a collection shows the order of what is found: a many-to-one record is picked by its
    // id, and its row is read at once (a collection's rows would be sorted whole).
    std::string order;
    if (rel->collection) order = target.column("Position") ? " ORDER BY t.\"Position\", t.rowid" : " ORDER BY t.rowid";
    const bool whole = !rel->collection;
    const PageShape& shape = cache_.shape(target);
    auto& kept = cache_.rows(target, !who_.admin);
    // Through link rows: the owner of each found record is the link row's key, in link order.
    std::vector<std::string> owners;
    for (size_t start = 0; start < keys.size(); start += chunk) {
      size_t n = std::min(chunk, keys.size() - start);
      std::string sql;
      if (rel->via) {
        sql = "SELECT t.rowid, j." + quoteIdent(rel->viaOwnerKey) + " FROM " + quoteIdent(rel->via->table) + " j JOIN " +
              quoteIdent(target.table) + " t ON t.\"Id\" = j." + quoteIdent(rel->viaTargetKey) + " WHERE j." +
              quoteIdent(rel->viaOwnerKey) + " IN (";
      } else {
        sql = "SELECT " + (whole ? shape.columnsOfT : std::string("t.rowid")) + " FROM " + quoteIdent(target.table) + " t WHERE t." +
              quoteIdent(rel->remoteKey) + " IN (";
      }
      for (size_t i = 0; i < n; ++i) sql += i ? ",?" : "?";
      sql += ")" + (rel->via ? std::string(" ORDER BY j.rowid") : order);
      auto st = db_.prepare(sql);
      for (size_t i = 0; i < n; ++i) st->bindText(static_cast<int>(i + 1), keys[start + i]);
      while (st->step()) {
        const int64_t rowid = st->getInt(0);
        if (whole && !kept.count(rowid)) keep(target, shape, *st, rowid);
        rowids.push_back(rowid);
        if (rel->via) owners.push_back(st->getText(1));
      }
    }
    std::vector<uint32_t> found = recordsOf(target, rowids);
    if (rel->via && found.size() != owners.size()) throw Error(invalidArgument("Relation illisible : " + name));
    KeyTable first(found.size());
    std::vector<uint32_t> after(found.size(), kNone);  // the next found record of the same key
    std::vector<uint32_t> last(found.size(), kNone);
    for (uint32_t i = 0; i < found.size(); ++i) {
      auto k = rel->via ? std::optional<std::string_view>(owners[i]) : keyOf(found[i], remoteSlot);
      if (!k) continue;
      bool inserted = false;
      uint32_t& head = first.insert(*k, i, inserted);
      if (!inserted) {
        after[last[head]] = i;
        last[head] = i;
      } else {
        last[i] = i;
      }
    }
    names_.push_back(Name{name, {}});
    appendJsonText(names_.back().prefix, Value(name));
    names_.back().prefix += ':';
    const uint32_t nameIndex = static_cast<uint32_t>(names_.size() - 1);
    for (uint32_t r : todo) {
      Link link;
      link.name = nameIndex;
      link.many = rel->collection;
      link.begin = static_cast<uint32_t>(linked_.size());
      const uint32_t* head = nullptr;
      if (auto k = keyOf(r, localSlot)) head = first.find(*k);
      if (head) {
        for (uint32_t i = *head; i != kNone; i = rel->collection ? after[i] : kNone) linked_.push_back(found[i]);
      }
      link.count = static_cast<uint32_t>(linked_.size() - link.begin);
      next.insert(next.end(), linked_.begin() + link.begin, linked_.end());
      links_.push_back(link);
      const int32_t at = static_cast<int32_t>(links_.size() - 1);
      Record& rec = records_[r];
      if (rec.lastLink < 0) rec.firstLink = at;
      else links_[static_cast<size_t>(rec.lastLink)].next = at;
      rec.lastLink = at;
    }
  }
  // A record linked from several rows is visited once.
  visited_.resize(records_.size());
  std::vector<uint32_t> unique;
  unique.reserve(next.size());
  for (uint32_t r : next) {
    if (!visited_[r]) {
      visited_[r] = true;
      unique.push_back(r);
    }
  }
  for (uint32_t r : unique) visited_[r] = false;
  embed(target, unique, segments, index + 1);
}

void PageWriter::write(std::string& out, uint32_t r) const {
  const Record& rec = records_[r];
  out += '{';
  out += rec.row->text;
  for (int32_t l = rec.firstLink; l >= 0; l = links_[static_cast<size_t>(l)].next) {
    out += ',';
    writeLink(out, links_[static_cast<size_t>(l)]);
  }
  out += '}';
}

size_t PageWriter::writtenSize(uint32_t r) const {
  sizes_.resize(records_.size());
  if (sizes_[r]) return sizes_[r];
  const Record& rec = records_[r];
  size_t n = 2 + rec.row->text.size();
  for (int32_t l = rec.firstLink; l >= 0; l = links_[static_cast<size_t>(l)].next) {
    const Link& link = links_[static_cast<size_t>(l)];
    n += 1 + names_[link.name].prefix.size();
    if (link.many) n += 2 + (link.count ? link.count - 1 : 0);
    else if (link.count == 0) n += 4;
    for (uint32_t i = 0; i < link.count; ++i) n += writtenSize(linked_[link.begin + i]);
  }
  sizes_[r] = n;
  return n;
}

void PageWriter::writeProjected(std::string& out, uint32_t r, const std::vector<const Column*>& only,
                                const std::vector<std::string>& heads) const {
  const Record& rec = records_[r];
  const auto& columns = rec.entity->columns;
  std::vector<std::string_view> written;
  auto once = [&](std::string_view key) {
    if (std::find(written.begin(), written.end(), key) != written.end()) return false;
    if (!written.empty()) out += ',';
    written.push_back(key);
    return true;
  };
  auto writeColumn = [&](size_t i) { out += column(rec, i); };
  out += '{';
  for (const Column* c : only) {
    if (once(c->name)) writeColumn(static_cast<size_t>(c - columns.data()));
  }
  for (const auto& head : heads) {
    auto column = std::find_if(columns.begin(), columns.end(), [&](const Column& c) { return c.name == head; });
    if (column != columns.end()) {
      if (once(head)) writeColumn(static_cast<size_t>(column - columns.begin()));
    } else if (const Link* link = linkOf(r, head); link && once(head)) {
      writeLink(out, *link);
    }
  }
  out += '}';
}

std::string_view PageWriter::column(const Record& rec, size_t i) const {
  const auto& ends = rec.row->ends;
  uint32_t begin = i == 0 ? 0 : ends[i - 1] + 1;
  return std::string_view(rec.row->text).substr(begin, ends[i] - begin);
}

// The row's columns follow its rowid in `st`.
void PageWriter::readRow(const EntityInfo& e, const PageShape& shape, const Statement& st, PageRow& row) {
  row.text.clear();
  row.ends.clear();
  row.raw.clear();
  row.keys.assign(shape.keyCount, std::nullopt);
  bool maskValue = false;
  if (!who_.admin && shape.parameterName >= 0 && shape.parameterValue >= 0 && !st.isNull(shape.parameterName + 1)) {
    const auto* p = params::findParameter(std::string(st.textView(shape.parameterName + 1)));
    maskValue = p && p->masked;
  }
  for (size_t i = 0; i < e.columns.size(); ++i) {
    if (i) row.text += ',';
    row.text += shape.prefixes[i];
    std::optional<std::string_view> text;
    if (!who_.admin && (shape.secret[i] || (maskValue && static_cast<int>(i) == shape.parameterValue))) row.text += "null";
    else text = appendValue(row.text, e.columns[i], st, static_cast<int>(i) + 1);
    if (shape.slots[i] >= 0 && text) {
      row.keys[static_cast<size_t>(shape.slots[i])] = PageRow::Text{static_cast<uint32_t>(row.raw.size()), static_cast<uint32_t>(text->size())};
      row.raw.append(text->data(), text->size());
    }
    row.ends.push_back(static_cast<uint32_t>(row.text.size()));
  }
}

// Writes the column's value as the record's member prints (a number column holding a text
// gives a text, a JSON column its parsed value or else its text); returns the member's text
// when it is one, valid until the statement's next read.
std::optional<std::string_view> PageWriter::appendValue(std::string& text, const Column& c, const Statement& st, int col) {
  const int type = st.type(col);
  if (type == SQLITE_NULL) {
    text += "null";
    return std::nullopt;
  }
  switch (c.kind) {
    case FieldKind::Boolean:
      text += st.getInt(col) != 0 ? "true" : "false";
      return std::nullopt;
    case FieldKind::Number:
      if (type == SQLITE_INTEGER) {
        appendJsonText(text, Value(st.getInt(col)));
        return std::nullopt;
      }
      if (type == SQLITE_FLOAT) {
        appendJsonText(text, Value(st.getDouble(col)));
        return std::nullopt;
      }
      break;
    case FieldKind::Any: {
      auto parsed = parseJson(st.textView(col));
      if (!parsed) break;
      appendJsonText(text, *parsed);
      if (!parsed->is_string()) return std::nullopt;
      scratchKey_ = parsed->get<std::string>();
      return std::string_view(scratchKey_);
    }
    default: break;
  }
  std::string_view raw = st.textView(col);
  scratch_.get_ref<std::string&>().assign(raw.data(), raw.size());
  appendJsonText(text, scratch_);
  return raw;
}

int PageWriter::slotOf(const EntityInfo& e, const std::string& column) {
  const PageShape& shape = cache_.shape(e);
  for (size_t i = 0; i < e.columns.size(); ++i) {
    if (e.columns[i].name == column && shape.slots[i] >= 0) return shape.slots[i];
  }
  throw std::logic_error("relation key without a key slot: " + e.modelName + "." + column);
}

std::optional<std::string_view> PageWriter::keyOf(uint32_t r, int slot) const {
  const PageRow& row = *records_[r].row;
  if (!row.keys[static_cast<size_t>(slot)]) return std::nullopt;
  return row.key(static_cast<size_t>(slot));
}

const PageWriter::Link* PageWriter::linkOf(uint32_t r, std::string_view name) const {
  for (int32_t l = records_[r].firstLink; l >= 0; l = links_[static_cast<size_t>(l)].next) {
    if (names_[links_[static_cast<size_t>(l)].name].name == name) return &links_[static_cast<size_t>(l)];
  }
  return nullptr;
}

void PageWriter::writeLink(std::string& out, const Link& link) const {
  out += names_[link.name].prefix;
  if (link.many) {
    out += '[';
    for (uint32_t i = 0; i < link.count; ++i) {
      if (i) out += ',';
      write(out, linked_[link.begin + i]);
    }
    out += ']';
  } else if (link.count == 0) {
    out += "null";
  } else {
    write(out, linked_[link.begin]);
  }
}

}  // namespace vorlane::devserver
