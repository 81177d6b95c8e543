// The collective contract's price-list import: a workbook made here (its zip container with a
// stored and a deflated member, shared strings and inline strings) read back, the payload
// checked by the core's rule, and the lines created or updated in one transaction.
#include <gtest/gtest.h>

#include <zlib.h>

#include "actions/price_list_import.hpp"
#include "server_fixture.hpp"

namespace vorlane::devserver::testing::price_list_import_test {
namespace {

// Writes the low byte first, as the zip format requires: 0x4b50 becomes the bytes 50 4b, the
// letters PK. Masking drops anything above 16 bits.
void put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>((v >> 8) & 0xff);
}
// The low half goes first, so the four bytes come out in little-endian order whatever the
// machine's own order is.
void put32(std::string& s, unsigned long v) {
  put16(s, static_cast<unsigned>(v & 0xffff));
  put16(s, static_cast<unsigned>((v >> 16) & 0xffff));
}

// The negative window size makes zlib write a raw deflate stream without its own header and
// checksum, which is what a zip member holds. The zip headers carry the checksum instead.
std::string deflated(const std::string& data) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the largest size the output can take, so one call with Z_FINISH completes
  // the stream and no loop is needed. It relies on the settings made by deflateInit2 and so comes
  // after it.
  std::string out(deflateBound(&z, data.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  // Cuts the buffer to the bytes really written; the count is read before deflateEnd releases the
  // stream.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// A zip archive of the members, the first stored, the others deflated.
std::string zipOf(const std::vector<std::pair<std::string, std::string>>& members) {
  std::string out, directory;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const auto& [name, data] = members[i];
    const bool deflate = i > 0;
    const std::string packed = deflate ? deflated(data) : data;
    // The checksum covers the original bytes, even for a deflated member, because a reader checks
    // it after unpacking.
    const unsigned long crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    // Taken before the local header is appended, so it is the place where that header starts; the
    // central directory points back to it.
    const unsigned long offset = out.size();
    // The local and the central header share most of their fields in the same order, so one
    // function writes both. The central one adds a version at the front and, after the name
    // length, five fields that end with the member's offset. The order of the calls is the format
    // itself.
    auto header = [&](std::string& s, bool central) {
      put32(s, central ? 0x02014b50 : 0x04034b50);
      if (central) put16(s, 20);
      put16(s, 20);
      put16(s, 0);
      put16(s, deflate ? 8 : 0);
      put32(s, 0);
      put32(s, crc);
      // The packed size comes before the original size; for the stored member the two are equal.
      put32(s, packed.size());
      put32(s, data.size());
      put16(s, static_cast<unsigned>(name.size()));
      put16(s, 0);
      if (central) {
        put16(s, 0);
        put16(s, 0);
        put16(s, 0);
        put32(s, 0);
        put32(s, offset);
      }
      s += name;
    };
    // Local header and data go straight to the archive, while the directory entry is gathered
    // apart, because the directory has to follow the last member.
    header(out, false);
    out += packed;
    header(directory, true);
  }
  // The end record needs the directory's starting position, so it is noted before the directory is
  // appended.
  const unsigned long at = out.size();
  out += directory;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<unsigned>(members.size()));
  put16(out, static_cast<unsigned>(members.size()));
  put32(out, directory.size());
  put32(out, at);
  put16(out, 0);
  return out;
}

// The count of waiting bits starts at -6, so a character is written as soon as six bits are there.
// For the single byte 77: bits becomes 2, 77 >> 2 = 19 gives T, the two bits left over give 16,
// which is Q, and padding makes TQ==. After three bytes nothing is left over.
std::string base64(const std::string& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  unsigned v = 0;
  int bits = -6;
  for (unsigned char c : in) {
    v = (v << 8) + c;
    bits += 8;
    while (bits >= 0) {
      out += k[(v >> bits) & 0x3f];
      bits -= 6;
    }
  }
  if (bits > -6) out += k[((v << 8) >> (bits + 8)) & 0x3f];
  while (out.size() % 4) out += '=';
  return out;
}

// The price list: a header, a line already on the list (by the client's reference), an
// article of the catalogue not yet on it, an unknown article, and a row without price.
std::string workbook() {
  // Cells refer to these strings by position from zero, so their order matters. The sixth is split
  // into two runs with an escaped ampersand and must be read as one text, Joint & bride.
  const std::string strings =
      R"(<?xml version="1.0"?><sst><si><t>Référence</t></si><si><t>Désignation</t></si><si><t>Unité</t></si><si><t>Prix</t></si>)"
      R"(<si><t>CLI-1</t></si><si><r><t>Joint </t></r><r><t xml:space="preserve">&amp; bride</t></r></si></sst>)";
  // C2, B3 and others are left out rather than written empty, as a workbook may do. A reader has
  // to place cells by their reference, or the price would slide to the left.
  const std::string sheet =
      R"(<?xml version="1.0"?><worksheet><sheetData>)"
      R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c><c r="D1" t="s"><v>3</v></c></row>)"
      R"(<row r="2"><c r="A2" t="s"><v>4</v></c><c r="B2" t="s"><v>5</v></c><c r="D2"><v>12.5</v></c></row>)"
      R"(<row r="3"><c r="A3" t="inlineStr"><is><t>ART-2</t></is></c><c r="C3" t="inlineStr"><is><t>u</t></is></c><c r="D3"><v>40</v></c></row>)"
      R"(<row r="4"><c r="A4" t="inlineStr"><is><t>NEW-9</t></is></c><c r="B4" t="inlineStr"><is><t>Vanne</t></is></c><c r="D4"><v>7.25</v></c></row>)"
      R"(<row r="5"><c r="A5" t="inlineStr"><is><t>ART-2</t></is></c></row>)"
      R"(</sheetData></worksheet>)";
  return zipOf({{"[Content_Types].xml", "<Types/>"}, {"xl/sharedStrings.xml", strings}, {"xl/worksheets/sheet1.xml", sheet}});
}

TEST(PriceListWorkbook, ReadsSharedAndInlineStringsFromStoredAndDeflatedMembers) {
  const auto rows = readFirstSheet(workbook());
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 5u);
  // The extra parentheses keep the macro from taking the commas inside the braces as separate
  // arguments.
  EXPECT_EQ((*rows)[0], (std::vector<std::string>{"Référence", "Désignation", "Unité", "Prix"}));
  // The missing C2 comes back as an empty text, so the price stays in the fourth column.
  EXPECT_EQ((*rows)[1], (std::vector<std::string>{"CLI-1", "Joint & bride", "", "12.5"}));
  EXPECT_EQ((*rows)[2], (std::vector<std::string>{"ART-2", "", "u", "40"}));
  EXPECT_FALSE(readFirstSheet("not a workbook").has_value());
  // The first 200 bytes still begin like a zip archive, but the directory and the end record at
  // its tail are gone.
  EXPECT_FALSE(readFirstSheet(workbook().substr(0, 200)).has_value());
}

class PriceListImport : public SignedInServerTest {
 protected:
  // ART-1 is already on the list as l1, under the client's reference CLI-1, while ART-2 is only in
  // the catalogue. The workbook therefore updates the first and adds the second.
  PriceListImport() {
    ok("POST", "/api/collectivecontract", R"([{"Id":"cc-a","CollectiveContractNumber":"CC1"}])");
    ok("POST", "/api/article", R"([{"Id":"a1","Reference":"ART-1","Label":"Joint","Type":"P"},{"Id":"a2","Reference":"ART-2","Label":"Bride","Type":"P"}])");
    ok("POST", "/api/collectivecontractarticle",
       R"([{"Id":"l1","CollectiveContractId":"cc-a","ArticleId":"a1","ArticleReferenceFromClient":"CLI-1","CollectiveContractArticleName":"Joint","MarketUnitPrice":10}])");
    ok("POST", "/api/collectivecontractarticleprice", R"([{"Id":"p1","CollectiveContractArticleId":"l1","Price":10}])");
  }
  HttpResponse import(bool create, const std::string& type, const std::string& content, const std::string& name = "bordereau.xlsx") {
    Value body{{"fileName", name}, {"fileContentBase64", content}, {"createMissingArticles", create}};
    // An empty type is sent as null, which is how the tests say that no type was chosen.
    body["articleType"] = type.empty() ? Value(nullptr) : Value(type);
    return post("/api/collectiveContract/cc-a/import-price-list", toJsonText(body));
  }
};

TEST_F(PriceListImport, RefusesABadPayloadWithItsReasonAndChangesNothing) {
  // The first three cases carry a valid workbook, so only the field under test can cause the
  // refusal. The last two have sound fields and unusable content.
  const std::string good = base64(workbook());
  struct Case {
    bool create;
    const char* type;
    std::string content;
    const char* name;
    const char* reason;
  } cases[] = {
      {false, "", good, "", "Fichier manquant"},
      {true, "", good, "b.xlsx", "Type d'article obligatoire"},
      {true, "Z", good, "b.xlsx", "Type d'article inconnu"},
      {false, "", "@@@", "b.xlsx", "base64"},
      {false, "", base64("an old .xls"), "b.xls", "seul un fichier .xlsx"},
  };
  for (const auto& c : cases) {
    HttpResponse r = import(c.create, c.type, c.content, c.name);
    EXPECT_EQ(r.status, 400) << c.reason;
    EXPECT_NE(json(r)["Message"].get<std::string>().find(c.reason), std::string::npos) << json(r)["Message"];
  }
  // Sent without the helper, which always builds valid JSON.
  EXPECT_EQ(post("/api/collectiveContract/cc-a/import-price-list", "{not json").status, 400);
  EXPECT_EQ(rows("collectivecontractarticle", "CollectiveContractId", "cc-a").size(), 1u);
  EXPECT_EQ(record("collectiveContractArticle", "l1")["MarketUnitPrice"], 10);
}

TEST_F(PriceListImport, UpdatesTheListedLinesAndAddsTheCatalogueOnes) {
  HttpResponse r = import(false, "", base64(workbook()));
  ASSERT_EQ(r.status, 200) << r.body;
  // NEW-9 is unknown and not created; the row without price is ignored too.
  EXPECT_EQ(json(r), (Value{{"created", 1}, {"updated", 1}, {"ignored", 2}}));
  // The row gives only CLI-1, so the line was found by the client's reference and not by the
  // article's own, ART-1. Its name is replaced by the workbook's designation.
  const Value l1 = record("collectiveContractArticle", "l1");
  EXPECT_EQ(l1["MarketUnitPrice"], 12.5);
  EXPECT_EQ(l1["CollectiveContractArticleName"], "Joint & bride");
  EXPECT_EQ(record("collectiveContractArticlePrice", "p1")["Price"], 12.5);  // its default price
  // The row for ART-2 has no designation, so the line takes the article's label, Bride; the unit
  // and the price come from the workbook.
  const Value added = rows("collectivecontractarticle", "ArticleId", "a2");
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0]["CollectiveContractArticleName"], "Bride");
  EXPECT_EQ(added[0]["Unit"], "u");
  EXPECT_EQ(rows("collectivecontractarticleprice", "CollectiveContractArticleId", added[0]["Id"].get<std::string>())[0]["Price"], 40);
  EXPECT_TRUE(rows("article", "Reference", "NEW-9").empty());
}

TEST_F(PriceListImport, CreatesTheMissingArticlesOfTheTypeChosen) {
  // With creation allowed, NEW-9 moves from the ignored rows to the created ones: two lines
  // created, for ART-2 and NEW-9, one updated, and only the row without a price ignored.
  HttpResponse r = import(true, "M", base64(workbook()));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(json(r), (Value{{"created", 2}, {"updated", 1}, {"ignored", 1}}));
  const Value made = rows("article", "Reference", "NEW-9");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]["Type"], "M");
  EXPECT_EQ(made[0]["Label"], "Vanne");
  EXPECT_EQ(rows("collectivecontractarticle", "ArticleId", made[0]["Id"].get<std::string>()).size(), 1u);
}

// A line the database refuses half-way: the lines written before it are given back.
TEST_F(PriceListImport, AFailureHalfWayKeepsNothing) {
  // The trigger is added after the fixture has inserted l1, so it stops only new lines. The update
  // of l1, from an earlier row, still passes. In SQLite, ABORT undoes the failing statement alone
  // and leaves the transaction open, so l1 returns to 10 only if the import rolls the whole
  // transaction back.
  server_.app().database().exec(
      "CREATE TRIGGER refuse_new BEFORE INSERT ON \"e_collectiveContractArticle\" BEGIN SELECT RAISE(ABORT, 'refused'); END");
  HttpResponse r = import(false, "", base64(workbook()));
  EXPECT_EQ(r.status, 500) << r.body;
  EXPECT_EQ(record("collectiveContractArticle", "l1")["MarketUnitPrice"], 10);
  EXPECT_EQ(record("collectiveContractArticlePrice", "p1")["Price"], 10);
}

}  // namespace
}  // namespace vorlane::devserver::testing::price_list_import_test
