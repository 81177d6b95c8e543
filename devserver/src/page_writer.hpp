// The answer of a fetch written straight from its rows. Each record is read once into the
// JSON text of its members; a record embedded under many rows (their agency, their state) is
// linked from each of them rather than copied, and the page is printed from those texts in
// one pass. The text is what the records would print as values (toJsonText): members in
// schema order, embedded relations after them in the order first asked, secrets masked for
// non-administrators.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog.hpp"
#include "database.hpp"
#include "entity_store.hpp"

namespace vorlane::devserver {

// What the writer needs of an entity, made once: its members' keys and its SQL.
struct PageShape {
  std::vector<std::string> prefixes;  // "\"Name\":" per column
  std::vector<int> slots;             // a column's key slot, -1 when no relation goes through it
  size_t keyCount = 0;
  std::vector<bool> secret;  // written null for non-administrators
  int parameterName = -1;    // parameters: Value is masked when Name's parameter is
  int parameterValue = -1;
  std::string columnsOfT;  // t."Id", t."Name", …
  std::string columnsOfT0;  // t0."Id", …
};

// Shapes by entity, kept for the server's life (the catalogue does not change). Used under
// the lock that serializes the database's users.
class PageShapes {
 public:
  const PageShape& of(const EntityInfo& e);

 private:
  std::map<const EntityInfo*, PageShape> shapes_;
};

class PageWriter {
 public:
  PageWriter(Database& db, PageShapes& shapes, const Principal& who);

  // Reads every row of `st` (all the columns of `e`, in schema order) as records.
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
    uint32_t textBegin = 0;  // its members' text in text_: "Id":"…","Name":…
    uint32_t endsBegin = 0;  // in ends_: where each column's member ends in text_
    uint32_t keysBegin = 0;  // in keys_: its key columns' texts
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
  struct Text {
    uint32_t begin = 0;
    uint32_t size = 0;
  };
  struct Name {
    std::string name;
    std::string prefix;  // "\"name\":"
  };

  uint32_t readRow(const EntityInfo& e, const PageShape& shape, const Statement& st);
  std::optional<std::string_view> appendValue(const Column& c, const Statement& st, int col);
  std::vector<uint32_t> selectByKey(const EntityInfo& e, const std::string& key, bool ordered,
                                    const std::vector<Text>& values);
  int slotOf(const EntityInfo& e, const std::string& column);
  std::optional<Text> keyOf(uint32_t record, int slot) const;
  std::string_view view(Text t) const { return std::string_view(raw_).substr(t.begin, t.size); }
  const Link* linkOf(uint32_t record, std::string_view name) const;
  void writeLink(std::string& out, const Link& link) const;

  Database& db_;
  PageShapes& shapes_;
  const Principal& who_;
  std::string text_;
  std::vector<uint32_t> ends_;
  std::string raw_;  // the texts of the key columns
  std::vector<std::optional<Text>> keys_;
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
