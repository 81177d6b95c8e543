/*
 * Reads a price list out of an .xlsx workbook and writes it into a collective contract's article
 * lines. The data runs one way: the base64 text becomes zip bytes, the two XML members needed are
 * unpacked, they become rows of cell texts, and each row is then looked up, created or updated
 * through the store. The readers report input they cannot use with nullopt, which the import turns
 * into a 400 before it opens its transaction. Database work happens inside that one transaction,
 * and the caller's change log is replaced after the commit, so a failed import publishes nothing.
 */
#include "actions/price_list_import.hpp"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <map>

#include "actions/action_support.hpp"
#include "vorlane/services/collective_contract_sheet.hpp"

namespace vorlane::devserver {
namespace {

using actions::refuse;
using actions::reply;
using actions::text;

// Collects six bits per character and emits a byte as soon as eight are waiting: for "TWFu" the
// waiting bits go 6, 12, 10, 8, and the last three steps emit "M", "a" and "n". Line breaks and
// spaces are skipped, since encoders wrap long texts. A foreign character, or data after a "=",
// gives nullopt. An empty text decodes to empty bytes, which the workbook reader then refuses as
// too short.
std::optional<std::string> fromBase64(const std::string& in) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  std::size_t padding = 0;
  for (char c : in) {
    if (c == '\r' || c == '\n' || c == ' ') continue;
    if (c == '=') {
      ++padding;
      continue;
    }
    const int v = value(c);
    if (v < 0 || padding) return std::nullopt;
    // The buffer is never cleared: at most twelve of its low bits are still wanted, and older ones
    // shift out of the top of the unsigned value or are masked off by 0xff.
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xff);
    }
  }
  if (padding > 2) return std::nullopt;
  return out;
}

// Reads a little-endian number of up to four bytes, from the last byte back to the first: bytes 34
// 12 (hex) give 0x1234. It checks no bounds, so the caller must know that at + bytes lies within
// the text.
std::uint32_t le(const std::string& s, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

// The members of a zip archive by name, stored or deflated; nullopt for a damaged archive.
std::optional<std::map<std::string, std::string>> unzip(const std::string& zip, const std::vector<std::string>& wanted) {
  // A zip ends with a record of at least 22 bytes that says where the directory is; anything
  // shorter cannot be an archive.
  if (zip.size() < 22) return std::nullopt;
  std::size_t end = std::string::npos;
  // The end record may be followed by a comment of up to 65535 bytes, so its signature is searched
  // backwards from the last place it can start, and no further than the longest comment allows.
  for (std::size_t i = zip.size() - 22 + 1; i-- > 0 && zip.size() - i <= 22 + 65535;)
    if (le(zip, i, 4) == 0x06054b50) {
      end = i;
      break;
    }
  if (end == std::string::npos) return std::nullopt;
  const std::uint32_t count = le(zip, end + 10, 2);
  std::size_t at = le(zip, end + 16, 4);
  std::map<std::string, std::string> out;
  for (std::uint32_t n = 0; n < count; ++n) {
    // Every directory entry must start inside the file and carry its signature; this also catches
    // a wrong directory offset or entry count.
    if (at + 46 > zip.size() || le(zip, at, 4) != 0x02014b50) return std::nullopt;
    const std::uint32_t method = le(zip, at + 10, 2), packed = le(zip, at + 20, 4), size = le(zip, at + 24, 4);
    const std::uint32_t nameLength = le(zip, at + 28, 2), extra = le(zip, at + 30, 2), comment = le(zip, at + 32, 2);
    const std::uint32_t local = le(zip, at + 42, 4);
    if (at + 46 + nameLength > zip.size()) return std::nullopt;
    const std::string name = zip.substr(at + 46, nameLength);
    // The position moves to the next entry before any skip below, so that the `continue`
    // statements cannot read the same entry again.
    at += 46 + nameLength + extra + comment;
    // Members not asked for are passed over before their data is looked at, so an image packed in
    // a way this reader does not know does not make the workbook unreadable.
    if (std::find(wanted.begin(), wanted.end(), name) == wanted.end()) continue;
    if (local + 30 > zip.size() || le(zip, local, 4) != 0x04034b50) return std::nullopt;
    // The name and extra lengths are read again from the local header, because its extra field may
    // differ in length from the one in the directory; using the directory's lengths could start
    // the data at the wrong byte.
    const std::size_t data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
    // The declared size is limited to 64 MiB before the output buffer of that size is allocated.
    if (data + packed > zip.size() || size > (64u << 20)) return std::nullopt;
    if (method == 0) {
      out[name] = zip.substr(data, packed);
      continue;
    }
    if (method != 8) return std::nullopt;
    std::string inflated(size, '\0');
    // Negative window bits tell zlib to expect raw deflate data, which is what a zip holds; with
    // the positive value it would look for a zlib header and fail.
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
    z.avail_in = packed;
    z.next_out = reinterpret_cast<Bytef*>(inflated.data());
    z.avail_out = size;
    // Input and output are both complete in memory, so one call with Z_FINISH does the whole
    // member. Anything but a clean end of stream with exactly the declared size counts as damage,
    // and inflateEnd runs before that test so the state is released on both paths.
    const int status = inflate(&z, Z_FINISH);
    inflateEnd(&z);
    if (status != Z_STREAM_END || z.total_out != size) return std::nullopt;
    out[name] = std::move(inflated);
  }
  return out;
}

// Decodes the five named XML entities in a single pass, never looking again at what it wrote:
// "&amp;lt;" becomes "&lt;" and not "<". Any other "&" sequence is copied as it stands.
std::string unescape(std::string_view s) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    bool done = false;
    if (s[i] == '&')
      for (const auto& [entity, c] : kEntities)
        if (s.substr(i, entity.size()) == entity) {
          out += c;
          i += entity.size();
          done = true;
          break;
        }
    if (!done) out += s[i++];
  }
  return out;
}

// The texts of the <t> elements between two positions, joined (a rich text's runs).
std::string textsIn(std::string_view xml) {
  std::string out;
  for (std::size_t at = 0; (at = xml.find("<t", at)) != std::string_view::npos;) {
    // "<t" also begins longer element names, so the next character must close the tag or introduce
    // attributes; otherwise the search resumes just after the match.
    if (at + 2 < xml.size() && xml[at + 2] != '>' && xml[at + 2] != ' ') {
      at += 2;
      continue;
    }
    const std::size_t open = xml.find('>', at);
    if (open == std::string_view::npos) break;
    // A self-closed element with attributes has no text. Without this test the search for "</t>"
    // would run on into the next element and take its markup as text.
    if (xml[open - 1] == '/') {
      at = open;
      continue;
    }
    const std::size_t close = xml.find("</t>", open);
    if (close == std::string_view::npos) break;
    out += unescape(xml.substr(open + 1, close - open - 1));
    at = close + 4;
  }
  return out;
}

// The value of an attribute inside a start tag.
std::string attribute(std::string_view tag, std::string_view name) {
  // The space before the name keeps "t" from matching the end of a longer attribute such as
  // ht="15". An absent attribute gives an empty text.
  const std::string key = " " + std::string(name) + "=\"";
  const std::size_t at = tag.find(key);
  if (at == std::string_view::npos) return {};
  const std::size_t end = tag.find('"', at + key.size());
  return std::string(tag.substr(at + key.size(), end - at - key.size()));
}

// "C12" → 2 (columns from 0).
int columnOf(const std::string& ref) {
  // Letters are read as digits from 1 to 26 in base 26, then shifted to start at 0: "AB7" gives 1,
  // then 1 * 26 + 2 = 28, so 27. A reference without leading capitals gives -1, which the sheet
  // reader uses to drop the cell.
  int col = 0;
  for (char c : ref) {
    if (c < 'A' || c > 'Z') break;
    col = col * 26 + (c - 'A' + 1);
  }
  return col - 1;
}

// Accepts a decimal comma as well as a point, so "12,50" gives 12.5. The whole text must be
// consumed: "12 EUR" or "1,250.00" (two points once replaced) gives nullopt rather than a
// shortened price.
std::optional<double> numberIn(const std::string& s) {
  if (s.empty()) return std::nullopt;
  std::string t = s;
  for (char& c : t)
    if (c == ',') c = '.';
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if (end == t.c_str() || *end != '\0') return std::nullopt;
  return v;
}

}  // namespace

std::optional<std::vector<std::vector<std::string>>> readFirstSheet(const std::string& workbook) {
  auto parts = unzip(workbook, {"xl/sharedStrings.xml", "xl/worksheets/sheet1.xml"});
  if (!parts || !parts->count("xl/worksheets/sheet1.xml")) return std::nullopt;
  std::vector<std::string> shared;
  // A workbook whose cells hold numbers or inline texts may have no shared strings member, so its
  // absence leaves the table empty instead of failing.
  if (auto it = parts->find("xl/sharedStrings.xml"); it != parts->end()) {
    const std::string& xml = it->second;
    for (std::size_t at = 0; (at = xml.find("<si", at)) != std::string::npos;) {
      const std::size_t end = xml.find("</si>", at);
      if (end == std::string::npos) break;
      // Cells refer to these texts by position, so an entry without text is still pushed to keep
      // the later indexes right.
      shared.push_back(textsIn(std::string_view(xml).substr(at, end - at)));
      at = end + 5;
    }
  }
  const std::string& sheet = parts->at("xl/worksheets/sheet1.xml");
  std::vector<std::vector<std::string>> rows;
  for (std::size_t at = 0; (at = sheet.find("<row", at)) != std::string::npos;) {
    const std::size_t end = sheet.find("</row>", at);
    if (end == std::string::npos) break;
    std::vector<std::string> row;
    const std::string_view xml = std::string_view(sheet).substr(at, end - at);
    for (std::size_t c = 0; (c = xml.find("<c ", c)) != std::string_view::npos;) {
      const std::size_t tagEnd = xml.find('>', c);
      if (tagEnd == std::string_view::npos) break;
      const std::string_view tag = xml.substr(c, tagEnd - c + 1);
      const int col = columnOf(attribute(tag, "r"));
      std::string value;
      // The character before ">" tells a self-closed cell, which has a style but no content; it
      // keeps an empty value.
      if (tag[tag.size() - 2] != '/') {
        const std::size_t close = xml.find("</c>", tagEnd);
        const std::string_view inner = xml.substr(tagEnd + 1, close - tagEnd - 1);
        const std::string type = attribute(tag, "t");
        if (type == "inlineStr") {
          value = textsIn(inner);
        } else if (const std::size_t v = inner.find("<v>"); v != std::string_view::npos) {
          value = unescape(inner.substr(v + 3, inner.find("</v>", v) - v - 3));
          if (type == "s") {
            // For type "s" the value is an index into the shared texts: "3" means the fourth. An
            // index past the table gives an empty cell.
            const std::size_t index = static_cast<std::size_t>(std::strtoul(value.c_str(), nullptr, 10));
            value = index < shared.size() ? shared[index] : std::string();
          }
        }
        c = close;
      } else {
        c = tagEnd;
      }
      // The position comes from the cell's own reference, as blank cells may be left out of the
      // file. The limit of 256 columns bounds the resize below, which fills gaps with empty texts:
      // a row with only A and D becomes four cells wide.
      if (col < 0 || col > 255) continue;
      if (row.size() <= static_cast<std::size_t>(col)) row.resize(static_cast<std::size_t>(col) + 1);
      row[static_cast<std::size_t>(col)] = value;
    }
    rows.push_back(std::move(row));
    at = end + 6;
  }
  return rows;
}

// The sheet's columns: A the article's reference (the client's reference of a line of the
// price list, else the catalogue reference), B its name, C its unit, D its unit price. A first
// row whose price is not a number is the header; rows without reference or price are ignored.
// A line found by its reference takes the name and unit given and the price, both as its
// market price and as its undated (default) price; a reference of the catalogue not yet on
// the list adds a line for that article; an unknown reference adds the article first (of the
// type chosen) when asked, else is ignored. The whole import is one transaction.
HttpResponse importPriceList(EntityStore& store, const HttpRequest& request, const Principal& who, const Value& contract,
                             ChangeLog& changes) {
  auto body = parseJson(request.body.empty() ? std::string("{}") : request.body);
  if (!body || !body->is_object()) return refuse(400, "Corps JSON invalide", "BadRequestException");
  const std::string fileName = text(*body, "fileName");
  const bool create = actions::flag(*body, "createMissingArticles");
  const std::string articleType = text(*body, "articleType");
  // The article type is passed to the rule only when articles are to be created, so a leftover
  // type in the payload has no influence otherwise.
  if (!services::isPriceListImportPayloadValid(fileName, create, create ? articleType : std::string()))
    return refuse(400, fileName.empty() ? "Fichier manquant" : "Type d'article obligatoire pour créer les articles manquants",
                  "InvalidPriceListImport");
  if (create && articleType != "P" && articleType != "M" && articleType != "O" && articleType != "D")
    return refuse(400, "Type d'article inconnu : " + articleType, "InvalidPriceListImport");
  const auto bytes = fromBase64(text(*body, "fileContentBase64"));
  if (!bytes) return refuse(400, "Contenu du fichier illisible (base64)", "InvalidPriceListImport");
  const auto rows = readFirstSheet(*bytes);
  if (!rows) return refuse(400, "Classeur illisible : seul un fichier .xlsx est lu", "InvalidPriceListImport");

  const std::string contractId = text(contract, "Id");
  const EntityInfo& lines = actions::entity("collectiveContractArticle");
  const EntityInfo& prices = actions::entity("collectiveContractArticlePrice");
  const EntityInfo& articles = actions::entity("article");
  Database& db = store.database();
  // Gives the first column of the first row found, or an empty text when there is none; the code
  // below takes that empty text as "not found".
  auto one = [&](const std::string& sql, const std::vector<DbValue>& binds) -> std::string {
    auto st = db.prepare(sql);
    st->bindAll(binds);
    return st->step() ? st->getText(0) : std::string();
  };
  // The store lists refused records in its answer, so this turns the first one into an exception;
  // without it the loop would carry on and commit a partial import.
  auto check = [](const Value& answer) {
    if (answer.contains("SkippedModels") && !answer["SkippedModels"].empty())
      throw std::runtime_error("Enregistrement refusé : " + toJsonText(answer["SkippedModels"][0]));
  };
  int created = 0, updated = 0, ignored = 0;
  // Changes are gathered apart from the caller's log, because rows already handled are undone if a
  // later one fails.
  ChangeLog local;
  try {
    Transaction tx(db);
    for (std::size_t r = 0; r < rows->size(); ++r) {
      const auto& row = (*rows)[r];
      auto cell = [&](std::size_t i) { return i < row.size() ? row[i] : std::string(); };
      const std::string reference = cell(0), name = cell(1), unit = cell(2);
      const auto price = numberIn(cell(3));
      // Only the first row is excused for lacking a price, and it is not counted; the same lack
      // further down counts as ignored.
      if (r == 0 && !price) continue;  // the header
      if (reference.empty() || !price) {
        ++ignored;
        continue;
      }
      // ?2 is used twice, so two values are bound for three places. When several lines match, the
      // lowest Id is taken, which makes the choice repeatable.
      std::string line = one("SELECT \"Id\" FROM \"e_collectiveContractArticle\" WHERE \"CollectiveContractId\" = ? AND (\"ArticleReferenceFromClient\" = ?2"
                             " OR \"ArticleId\" IN (SELECT \"Id\" FROM \"e_article\" WHERE \"Reference\" = ?2)) ORDER BY \"Id\" LIMIT 1",
                             {contractId, reference});
      if (line.empty()) {
        std::string article = one("SELECT \"Id\" FROM \"e_article\" WHERE \"Reference\" = ? ORDER BY \"Id\" LIMIT 1", {reference});
        if (article.empty() && !create) {
          ++ignored;
          continue;
        }
        // The article must exist before the line, which stores its Id. A row without a name uses
        // the reference as the label.
        if (article.empty()) {
          const Value made = store.create(articles, Value::array({Value{{"Reference", reference}, {"Label", name.empty() ? reference : name},
                                                                           {"Type", articleType}, {"SaleUnitPrice", *price}}}),
                                          who, local);
          check(made);
          article = actions::createdId(made);
        }
        Value record{{"CollectiveContractId", contractId}, {"ArticleId", article}, {"ArticleReferenceFromClient", reference},
                     {"MarketUnitPrice", *price}, {"InitialUnitPrice", *price}};
        record["CollectiveContractArticleName"] = name.empty() ? one("SELECT \"Label\" FROM \"e_article\" WHERE \"Id\" = ?", {article}) : name;
        if (!unit.empty()) record["Unit"] = unit;
        const Value made = store.create(lines, Value::array({record}), who, local);
        check(made);
        line = actions::createdId(made);
        ++created;
      } else {
        // Blank name and unit cells leave the stored ones alone, and InitialUnitPrice, set when a
        // line is created, is not touched by an update.
        Value patch{{"Id", line}, {"MarketUnitPrice", *price}};
        if (!name.empty()) patch["CollectiveContractArticleName"] = name;
        if (!unit.empty()) patch["Unit"] = unit;
        check(store.change(lines, Value::array({patch}), who, local));
        ++updated;
      }
      // The default price is the row whose date is null or empty. It is changed in place when
      // found, so importing again does not pile up default prices; dated prices stay as they are.
      const std::string undated = one("SELECT \"Id\" FROM \"e_collectiveContractArticlePrice\" WHERE \"CollectiveContractArticleId\" = ?"
                                      " AND (\"Date\" IS NULL OR \"Date\" = '') ORDER BY \"Id\" LIMIT 1",
                                      {line});
      if (undated.empty())
        check(store.create(prices, Value::array({Value{{"CollectiveContractArticleId", line}, {"Price", *price}}}), who, local));
      else
        check(store.change(prices, Value::array({Value{{"Id", undated}, {"Price", *price}}}), who, local));
    }
    tx.commit();
  } catch (const std::exception& e) {
    return refuse(500, std::string("Import interrompu, rien n'est modifié : ") + e.what(), "PriceListImportFailed");
  }
  // Reached only after the commit, so the caller receives changes that are really stored.
  changes = std::move(local);
  return reply(200, Value{{"created", created}, {"updated", updated}, {"ignored", ignored}});
}

}  // namespace vorlane::devserver
