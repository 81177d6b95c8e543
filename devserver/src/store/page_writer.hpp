// The answer of a fetch written straight from its rows. Each row is turned once into the JSON
// text of its members and kept until the database changes; a record embedded under many rows
// (their agency, their state) is linked from each of them rather than copied, and the page is
// printed from those texts in one pass. The text is what the records would print as values
// (toJsonText): members in schema order, embedded relations after them in the order first
// asked, secrets masked for non-administrators.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "store/catalog.hpp"
#include "store/database.hpp"
#include "store/principal.hpp"

namespace vorlane::devserver {

// What the writer needs of an entity, made once: its members' keys and its SQL.
struct PageShape {
  std::vector<std::string> prefixes;  // "\"Name\":" per column
  std::vector<int> slots;             // a column's key slot, -1 when no relation goes through it
  size_t keyCount = 0;
  std::vector<bool> secret;  // written null for non-administrators
  int parameterName = -1;    // parameters: Value is masked when Name's parameter is
  int parameterValue = -1;
  int idSlot = -1;
  std::string columnsOfT;  // t.rowid, t."Id", t."Name", …
};

// One row as a record's text: its members "Id":"…","Name":… and the texts of its key columns.
struct PageRow {
  struct Text {
    uint32_t begin = 0;
    uint32_t size = 0;
  };
  std::string text;
  std::vector<uint32_t> ends;  // where each column's member ends in text
  std::string raw;             // the key columns' texts
  std::vector<std::optional<Text>> keys;
  std::string_view key(size_t slot) const { return std::string_view(raw).substr(keys[slot]->begin, keys[slot]->size); }
};

// Shapes by entity, kept for the server's life (the catalogue does not change), and rows by
// entity and rowid, kept while the database is unchanged: any change made through the
// connection or committed by another one empties them. Used under the lock that serializes
// the database's users; rows stay in place while a request writes its page.
class PageCache {
 public:
  const PageShape& shape(const EntityInfo& e);
  // Forgets the rows when the database changed since the last call, or when they grew past
  // their bound; called before a page is read.
  void refresh(Database& db);
  std::unordered_map<int64_t, PageRow>& rows(const EntityInfo& e, bool masked) { return rows_[{&e, masked}]; }
  // The rowids of the kept rows by their Id, so that a many-to-one relation needs no query.
  std::unordered_map<std::string, int64_t>& rowids(const EntityInfo& e) { return rowids_[&e]; }
  void counted(size_t bytes) { bytes_ += bytes; }

 private:
  std::map<const EntityInfo*, PageShape> shapes_;
  std::map<std::pair<const EntityInfo*, bool>, std::unordered_map<int64_t, PageRow>> rows_;
  std::map<const EntityInfo*, std::unordered_map<std::string, int64_t>> rowids_;
  size_t bytes_ = 0;
  std::optional<std::pair<int64_t, int64_t>> version_;  // changes made here, changes committed elsewhere
};

class PageWriter {
 public:
  PageWriter(Database& db, PageCache& cache, const Principal& who);

  // Reads the records whose rowids `st` gives (its first column), in that order.
  std::vector<uint32_t> readRows(const EntityInfo& e, Statement& st);
  // Embeds one relation path ("siteClient.site.address", split) into the records; throws
  // Error for a name that is no relation.
  void embed(const EntityInfo& e, const std::vector<uint32_t>& records, const std::vector<std::string>& segments,
             size_t index = 0);
  void write(std::string& out, uint32_t record) const;
  // The length of what write() gives, so that a page's text is made without regrowing.
  size_t writtenSize(uint32_t record) const;
  // The record with `only`'s columns, then the members named `heads` that it holds, each once,
  // in that order.
  void writeProjected(std::string& out, uint32_t record, const std::vector<const Column*>& only,
                      const std::vector<std::string>& heads) const;

 private:
  struct Record {
    const EntityInfo* entity = nullptr;
    const PageRow* row = nullptr;
    int32_t firstLink = -1;  // in links_, chained in the order embedded
    int32_t lastLink = -1;
  };
  struct Link {
    uint32_t name = 0;   // in names_
    bool many = false;   // a collection; else one record or null
    uint32_t begin = 0;  // the linked records in linked_
    uint32_t count = 0;
    int32_t next = -1;
  };
  struct Name {
    std::string name;
    std::string prefix;  // "\"name\":"
  };

  std::vector<uint32_t> recordsOf(const EntityInfo& e, const std::vector<int64_t>& rowids);
  // Reads the row `st` is on (its rowid, then every column) into the kept rows.
  void keep(const EntityInfo& e, const PageShape& shape, const Statement& st, int64_t rowid);
  void readRow(const EntityInfo& e, const PageShape& shape, const Statement& st, PageRow& row);
  std::optional<std::string_view> appendValue(std::string& text, const Column& c, const Statement& st, int col);
  int slotOf(const EntityInfo& e, const std::string& column);
  std::optional<std::string_view> keyOf(uint32_t record, int slot) const;
  const Link* linkOf(uint32_t record, std::string_view name) const;
  void writeLink(std::string& out, const Link& link) const;
  std::string_view column(const Record& rec, size_t i) const;

  Database& db_;
  PageCache& cache_;
  const Principal& who_;
  std::vector<Record> records_;
  std::vector<Link> links_;
  std::vector<uint32_t> linked_;
  std::vector<Name> names_;
  std::vector<bool> visited_;
  mutable std::vector<size_t> sizes_;  // writtenSize of each record, 0 until measured
  Value scratch_;
  std::string scratchKey_;
};

}  // namespace vorlane::devserver
