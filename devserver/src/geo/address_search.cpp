/*
 * Answers address queries from a fixed list held in memory, with no database or network. The query
 * string is split and decoded, the text is folded to plain lower case and cut into words, and the
 * features whose folded label contains each word are returned in fixture order up to the limit.
 * Query and labels have to go through the same folding, or accented text would not match.
 */
#include "geo/address_search.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.hpp"
#include "http/static_files.hpp"
#include "vorlane/model/json_reader.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver {
namespace {

// Each feature as the national service answers it: properties id, label, name, postcode,
// city, and a point whose coordinates are longitude then latitude.
constexpr std::string_view kFixture = R"({"type":"FeatureCollection","features":[
{"type":"Feature","geometry":{"type":"Point","coordinates":[4.835659,45.764043]},"properties":{"id":"69381_0001_00010","label":"10 Rue de la République 69001 Lyon","name":"10 Rue de la République","postcode":"69001","city":"Lyon"}},
{"type":"Feature","geometry":{"type":"Point","coordinates":[4.836012,45.760721]},"properties":{"id":"69382_0002_00025","label":"25 Rue de la République 69002 Lyon","name":"25 Rue de la République","postcode":"69002","city":"Lyon"}},
{"type":"Feature","geometry":{"type":"Point","coordinates":[4.850102,45.758611]},"properties":{"id":"69383_0003_00004","label":"4 Rue de la Part-Dieu 69003 Lyon","name":"4 Rue de la Part-Dieu","postcode":"69003","city":"Lyon"}},
{"type":"Feature","geometry":{"type":"Point","coordinates":[4.879911,45.771294]},"properties":{"id":"69266_0004_00012","label":"12 Avenue Henri Barbusse 69100 Villeurbanne","name":"12 Avenue Henri Barbusse","postcode":"69100","city":"Villeurbanne"}},
{"type":"Feature","geometry":{"type":"Point","coordinates":[2.352222,48.856613]},"properties":{"id":"75104_0005_00001","label":"1 Place de l'Hôtel de Ville 75004 Paris","name":"1 Place de l'Hôtel de Ville","postcode":"75004","city":"Paris"}},
{"type":"Feature","geometry":{"type":"Point","coordinates":[2.347870,48.864716]},"properties":{"id":"75101_0006_00008","label":"8 Rue de la République 75001 Paris","name":"8 Rue de la République","postcode":"75001","city":"Paris"}},
{"type":"Feature","geometry":{"type":"Point","coordinates":[5.369780,43.296482]},"properties":{"id":"13201_0007_00030","label":"30 Rue de la République 13001 Marseille","name":"30 Rue de la République","postcode":"13001","city":"Marseille"}},
{"type":"Feature","geometry":{"type":"Point","coordinates":[-0.579180,44.837789]},"properties":{"id":"33063_0008_00002","label":"2 Cours de l'Intendance 33000 Bordeaux","name":"2 Cours de l'Intendance","postcode":"33000","city":"Bordeaux"}},
{"type":"Feature","geometry":{"type":"Point","coordinates":[5.724524,45.188529]},"properties":{"id":"38185_0009_00015","label":"15 Rue Félix Poulat 38000 Grenoble","name":"15 Rue Félix Poulat","postcode":"38000","city":"Grenoble"}},
{"type":"Feature","geometry":{"type":"Point","coordinates":[1.444209,43.604652]},"properties":{"id":"31555_0010_00006","label":"6 Rue de la République 31000 Toulouse","name":"6 Rue de la République","postcode":"31000","city":"Toulouse"}}
]})";

// Lower case, with the accented letters of French addresses folded to their base letter.
std::string folded(std::string_view text) {
  // Accented letters take more than one byte in UTF-8, so they are compared as strings, not as
  // single characters.
  static constexpr std::pair<std::string_view, char> kAccents[] = {
      {"à", 'a'}, {"â", 'a'}, {"ä", 'a'}, {"ç", 'c'}, {"é", 'e'}, {"è", 'e'}, {"ê", 'e'}, {"ë", 'e'}, {"î", 'i'},
      {"ï", 'i'}, {"ô", 'o'}, {"ö", 'o'}, {"ù", 'u'}, {"û", 'u'}, {"ü", 'u'}, {"É", 'e'}, {"È", 'e'}, {"À", 'a'}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [accented, base] : kAccents) {
      // substr stops at the end of the text, so a letter cut short there simply does not match.
      if (text.substr(i, accented.size()) == accented) {
        out += base;
        i += accented.size();
        replaced = true;
        break;
      }
    }
    // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
    // above 127 become where char is signed.
    if (!replaced) out += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
  }
  return out;
}

// Only blanks separate words, and a run of them gives no empty word. "l'hotel" and "part-dieu"
// each stay one word.
std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::string current;
  for (char c : text) {
    if (c == ' ') {
      if (!current.empty()) out.push_back(std::move(current));
      // A moved-from string has no guaranteed content, so it is cleared before the next word.
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) out.push_back(std::move(current));
  return out;
}

// A query parameter's value, '+' read as a blank; nullopt when absent or badly escaped.
std::optional<std::string> parameter(const std::string& query, std::string_view name) {
  std::size_t at = 0;
  // When the last pair ends at the end of the query, `at` becomes size + 1 and the loop stops.
  while (at <= query.size()) {
    std::size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(at, end - at);
    const std::size_t eq = pair.find('=');
    // Without '=', eq is npos and the whole pair is the name, so "q" alone gives an empty value,
    // not an absent one. The first pair with the name wins.
    if (pair.substr(0, eq) == name) {
      std::string value = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
      // Has to come before the percent decoding, so that an escaped plus survives: "a%2Bb+c" gives
      // "a+b c".
      std::replace(value.begin(), value.end(), '+', ' ');
      return percentDecode(value);
    }
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace

HttpResponse answerAddressSearch(const HttpRequest& request) {
  if (request.method != "GET") return errorResponse(405, "Method not allowed", "MethodNotAllowed");
  if (request.path() != std::string(kAddressSearchPrefix) + "search") return errorResponse(404, "Not found", "NotFound");
  const std::string query = request.query();
  const auto q = parameter(query, "q");
  // Only an absent or badly escaped q is refused. An empty one gives no words, each label then
  // passes the test, and the first features up to the limit are returned.
  if (!q) return errorResponse(400, "q is required", "BadRequest");
  std::size_t limit = 5;
  // A limit that is badly escaped reads as absent and leaves the default of 5.
  if (const auto given = parameter(query, "limit")) {
    try {
      // Values out of range are brought to the nearest bound: 0 gives 1 and 50 gives 20. stoi
      // reads leading digits, so "7x" gives 7; it throws on "abc" and on numbers too large for an
      // int, and both are answered with 400.
      limit = static_cast<std::size_t>(std::clamp(std::stoi(*given), 1, 20));
    } catch (const std::exception&) {
      return errorResponse(400, "limit must be a number", "BadRequest");
    }
  }
  // Parsed on the first request and shared by the later ones; C++ guarantees that a static local
  // is initialised once even when threads arrive together.
  static const Value fixture = [] {
    Value v;
    internal::readJson(kFixture, v);
    return v;
  }();
  const std::vector<std::string> wanted = words(folded(*q));
  Value features = Value::array();
  for (const Value& feature : fixture["features"]) {
    // Checked before each feature, so the answer cannot exceed the limit.
    if (features.size() >= limit) break;
    const std::string label = folded(feature["properties"]["label"].get<std::string>());
    // Words match anywhere in the label, in any order and even inside a word: "lyon rep" finds the
    // two Rue de la République entries in Lyon.
    if (std::all_of(wanted.begin(), wanted.end(), [&](const std::string& w) { return label.find(w) != std::string::npos; }))
      features.push_back(feature);
  }
  Value answer = Value::object();
  answer["type"] = "FeatureCollection";
  answer["features"] = std::move(features);
  return jsonResponse(200, toJsonText(answer));
}

}  // namespace vorlane::devserver
