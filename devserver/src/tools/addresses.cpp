// The address tools: areas from the city, GPS coordinates and city names. This server has no
// national address service: it places addresses with its own fixture of towns (the one the
// client geolocation uses), and counts those it cannot place as ignored.
#include <cctype>
#include <set>

#include "actions/client_actions.hpp"
#include "tools/families.hpp"
#include "tools/tool_kit.hpp"

namespace vorlane::devserver::tools::address_tools {
namespace {

// Lower case without accents, blanks and hyphens: "Saint Etienne" and "saint-étienne" meet.
std::string folded(const std::string& text) {
  static constexpr std::pair<std::string_view, char> kAccents[] = {
      {"à", 'a'}, {"â", 'a'}, {"ä", 'a'}, {"ç", 'c'}, {"é", 'e'}, {"è", 'e'}, {"ê", 'e'}, {"ë", 'e'}, {"î", 'i'}, {"ï", 'i'},
      {"ô", 'o'}, {"ö", 'o'}, {"ù", 'u'}, {"û", 'u'}, {"ü", 'u'}, {"É", 'e'}, {"È", 'e'}, {"À", 'a'}, {"Ê", 'e'}, {"Ô", 'o'}};
  std::string out;
  std::string_view rest = text;
  while (!rest.empty()) {
    bool replaced = false;
    for (const auto& [accented, base] : kAccents)
      if (rest.substr(0, accented.size()) == accented) {
        out += base;
        rest.remove_prefix(accented.size());
        replaced = true;
        break;
      }
    if (replaced) continue;
    const char ch = rest.front();
    rest.remove_prefix(1);
    if (ch != ' ' && ch != '-' && ch != '\'') out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return out;
}

// The towns this server knows, with their postcodes, as the national service spells them.
struct Town {
  const char* name;
  std::vector<std::string> postcodes;
};
const std::vector<Town>& towns() {
  static const std::vector<Town> kTowns = {
      {"Lyon", {"69001", "69002", "69003", "69004", "69005", "69006", "69007", "69008", "69009"}},
      {"Villeurbanne", {"69100"}}, {"Bron", {"69500"}}, {"Vénissieux", {"69200"}}, {"Grenoble", {"38000"}},
      {"Saint-Étienne", {"42000", "42100"}}, {"Caluire-et-Cuire", {"69300"}}, {"Bourg-en-Bresse", {"01000"}},
      {"Paris", {"75001", "75004"}}, {"Marseille", {"13001"}}, {"Bordeaux", {"33000"}}, {"Toulouse", {"31000"}},
  };
  return kTowns;
}
const Town* townNamed(const std::string& city) {
  const std::string key = folded(city);
  if (key.empty()) return nullptr;
  for (const Town& t : towns())
    if (folded(t.name) == key) return &t;
  return nullptr;
}
const Town* townOfPostcode(const std::string& zip) {
  for (const Town& t : towns())
    if (std::find(t.postcodes.begin(), t.postcodes.end(), zip) != t.postcodes.end()) return &t;
  return nullptr;
}

bool hasCoordinates(const Value& address) {
  return (num(address, "Latitude") != 0 || num(address, "Longitude") != 0);
}

// Places an address from its town: true when placed (written only if it moved).
bool geocode(ToolRun& run, const Value& address) {
  auto point = demoTownCoordinates(str(address, "City"));
  if (!point) {
    run.ignore("address");
    return false;
  }
  run.update("address", address, Value{{"Latitude", point->latitude}, {"Longitude", point->longitude}});
  return true;
}

// Each address takes the area of the city record with its postcode and city name (accents,
// case and hyphens aside), else of the area whose postcode is the address's; an address
// matched by neither is ignored.
Value geographicalAreaReloadFromCity(ToolRun& run) {
  const std::vector<Value> cities = run.rows("city", "\"GeographicalAreaId\" IS NOT NULL AND \"GeographicalAreaId\" <> ''");
  const std::vector<Value> areas = run.rows("geographicalArea", "\"Zip\" IS NOT NULL AND \"Zip\" <> ''");
  run.touch("address");
  for (const Value& a : run.rows("address")) {
    std::string area;
    for (const Value& c : cities)
      if (str(c, "Zip") == str(a, "Zip") && folded(str(c, "Name")) == folded(str(a, "City"))) {
        area = str(c, "GeographicalAreaId");
        break;
      }
    if (area.empty())
      for (const Value& g : areas)
        if (str(g, "Zip") == str(a, "Zip")) {
          area = str(g, "Id");
          break;
        }
    if (area.empty()) {
      run.ignore("address");
      continue;
    }
    run.update("address", a, Value{{"GeographicalAreaId", area}});
  }
  return run.report();
}

// Addresses without coordinates (none, or the 0/0 of an address never placed) are placed;
// those already placed are left, so a second run only does what is left.
Value missingGpsCoordinatesGeocoding(ToolRun& run) {
  run.touch("address");
  for (const Value& a : run.rows("address"))
    if (!hasCoordinates(a)) geocode(run, a);
  return run.report();
}

// A city name that is a known town's spelt otherwise (case, accents, blanks or hyphens) takes
// the town's spelling; an address whose city is not known but whose postcode is takes that
// postcode's town. Correct addresses and unknown ones are not touched; each correction is
// listed in the report.
Value cityNamesCorrection(ToolRun& run) {
  run.touch("address");
  for (const Value& a : run.rows("address")) {
    const std::string city = str(a, "City"), zip = str(a, "Zip");
    const Town* town = townNamed(city);
    if (!town) town = townOfPostcode(zip);
    if (!town) {
      run.ignore("address");
      continue;
    }
    if (city == town->name) continue;
    run.update("address", a, Value{{"City", town->name}});
    run.warn((zip.empty() ? std::string() : zip + " ") + (city.empty() ? "(vide)" : city) + " → " + town->name);
  }
  return run.report();
}

// The addresses of the sites of the appointments from seven days ago to two months ahead
// are placed again from their town.
Value upcomingAppointmentsGpsRefresh(ToolRun& run) {
  const std::string from = addDays(today(), -7), to = addMonths(today(), 2);
  std::set<std::string> seen;
  run.touch("address");
  for (const Value& a : run.rows("address",
                                 "\"Id\" IN (SELECT s.\"AddressId\" FROM \"e_appointment\" p JOIN \"e_siteClient\" l ON l.\"Id\" = p.\"SiteClientId\""
                                 " JOIN \"e_site\" s ON s.\"Id\" = l.\"SiteId\" WHERE substr(p.\"StartDatetime\", 1, 10) BETWEEN ? AND ?)",
                                 {from, to}))
    geocode(run, a);
  return run.report();
}

}  // namespace

const std::vector<ToolEntry>& entries() {
  static const std::vector<ToolEntry> kEntries = {
      {"geographicalAreaReloadFromCity", geographicalAreaReloadFromCity},
      {"missingGpsCoordinatesGeocoding", missingGpsCoordinatesGeocoding},
      {"cityNamesCorrection", cityNamesCorrection},
      {"upcomingAppointmentsGpsRefresh", upcomingAppointmentsGpsRefresh},
  };
  return kEntries;
}

}  // namespace vorlane::devserver::tools::address_tools
