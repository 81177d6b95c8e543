// The company settings of the demo: one parameter record per setting the client knows, holding
// the value the client assumes when the setting is absent (empty where it assumes none), so the
// parameter page edits every row and the rules read what they would read without a record;
// except the VAT rates, which a French company sets: without them a new client, supplier or
// line takes no VAT and the documents total none.
#include <string_view>
#include <utility>

#include "demo/demo_parts.hpp"
#include "vorlane/params/catalogue.hpp"

namespace vorlane::devserver::demo {
namespace demo_parameters {

enum Kind : unsigned { kParameter = 0x1f0 };

// The stored type the client types the value by: "bit" for a check box, "decimal" for a
// number, "nvarchar" for the rest; with its SQL length.
struct Stored {
  const char* type;
  double length;
};
Stored storedOf(params::ParameterKind kind) {
  if (kind == params::ParameterKind::Boolean) return {"bit", 1};
  if (kind == params::ParameterKind::Number) return {"decimal", 18};
  return {"nvarchar", 255};
}

// The default as the stored text: "true"/"false", a number's text, a text as it is, "" for
// none.
// The French rates: 20 % normal (the default of a new client, supplier, tariff and line), 10 %
// intermediate (the works in a dwelling, the demo's reduced rate), 5.5 % reduced and 2.1 %; the
// accounting set-up's slots hold the four.
constexpr std::pair<std::string_view, const char*> kVatRates[] = {
    {"vatRate", "20"}, {"vatRateN", "20"}, {"vatRateR", "10"},  {"vat1", "20"},
    {"vat2", "10"},    {"vatRate3", "5.5"}, {"vatRate4", "2.1"}};

std::string storedText(const params::ParameterInfo& info) {
  for (const auto& [key, rate] : kVatRates)
    if (info.key == key) return rate;
  const Value& value = params::parameterDefault(info.key);
  if (isUndefined(value) || value.is_null()) return {};
  if (value.is_string()) return value.get<std::string>();
  return toJsonText(value);
}

}  // namespace demo_parameters

std::size_t addParameters(EntityStore& store) {
  using namespace demo_parameters;
  Writer w(store, 0);
  for (const params::ParameterInfo& info : params::parameterCatalogue()) {
    const Stored stored = storedOf(info.kind);
    w.write("parameter", {{"Id", w.next(kParameter)}, {"Name", std::string(info.key)}, {"Value", storedText(info)},
                          {"Type", stored.type}, {"Length", stored.length}});
  }
  return w.written();
}

}  // namespace vorlane::devserver::demo
