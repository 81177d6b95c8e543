// The frame every document print shares: reading the caches, typed cells, frames and items,
// and the common reading of a document line.
#include "document_print_support.hpp"

namespace vorlane::reports::docprint {

// Leaves a missing or unreadable number as nullopt, where zero() below folds it into 0.
// descriptorOf uses this form so that a VAT rate it cannot read stays unset and is not taken for a
// rate of 0.
std::optional<double> num(const Value& r, std::string_view field) { return numberOf(member(r, field)); }
double zero(const Value& r, std::string_view field) { return num(r, field).value_or(0); }
// True only for a JSON boolean true: the text "true" or the number 1 gives false. The type test
// must come first, because get<bool>() throws on a value of another type.
bool isTrueField(const Value& r, std::string_view field) {
  const Value& v = member(r, field);
  return v.is_boolean() && v.get<bool>();
}

// An empty id or an unknown store name gives nullptr instead of an error, so callers can follow an
// optional reference and test only the result.
store::RecordPtr cached(store::StoreRegistry& stores, std::string_view storeName, std::string_view id) {
  if (id.empty()) return nullptr;
  store::EntityStore* s = stores.getStoreByName(storeName);
  return s ? s->getById(id) : nullptr;
}

// Scans the whole store and compares the key as text, so the cost grows with the store and not
// with the number of children. The result keeps the order of getItems(), and an unknown store
// gives an empty list.
std::vector<store::RecordPtr> childrenOf(store::StoreRegistry& stores, std::string_view storeName, std::string_view key,
                                         std::string_view parentId) {
  std::vector<store::RecordPtr> out;
  store::EntityStore* s = stores.getStoreByName(storeName);
  if (!s) return out;
  for (auto& r : s->getItems())
    if (textField(*r, key) == parentId) out.push_back(std::move(r));
  return out;
}

Value parts(std::initializer_list<Cell> cells) {
  Value out = Value::array();
  for (const auto& c : cells) out.push_back(cellJson(c));
  return out;
}
// Takes a run of cells assembled at run time; a braced list goes to the overload above. Both keep
// the order given, which is the printing order.
Value parts(std::vector<Cell> cells) {
  Value out = Value::array();
  for (const auto& c : cells) out.push_back(cellJson(c));
  return out;
}
Cell t(std::string text) { return Cell::ofText(std::move(text)); }

// The braces build a JSON object because each entry is a pair whose first item is a string. An
// entry of another shape would turn the whole value into an array; the same holds for the builders
// below.
Value totalsRow(Value label, Value value, bool emphasized) {
  return Value{{"label", std::move(label)}, {"value", std::move(value)}, {"emphasized", emphasized}};
}

Value infoLine(std::string kind, std::string text) { return Value{{"kind", std::move(kind)}, {"text", std::move(text)}}; }

Value frame(std::string title, Value lines, std::string variant) {
  return Value{{"title", std::move(title)}, {"variant", std::move(variant)}, {"lines", std::move(lines)}};
}

Value framesItem(Value frames) { return Value{{"kind", "frames"}, {"id", "parties"}, {"frames", std::move(frames)}}; }

Value keyValueItem(std::string id, std::string variant, std::string title, std::string labelWidth, Value pairs) {
  return Value{{"kind", "keyValue"}, {"id", std::move(id)},          {"variant", std::move(variant)},
               {"title", std::move(title)}, {"labelWidth", std::move(labelWidth)}, {"pairs", std::move(pairs)}};
}

Value signaturesItem(std::string left, std::string right) {
  return Value{{"kind", "signatures"}, {"id", "signatures"}, {"left", std::move(left)}, {"right", std::move(right)}};
}

// A record without a date is printed with input.today. The caller names the field holding the
// number, since it differs between kinds of document.
Value documentHeaderItem(const Value& record, const ReportInput& input, std::string label, std::string_view numberField, bool proForma) {
  std::string date = textField(record, "Date");
  if (date.empty()) date = input.today;
  return Value{{"kind", "header"},
               {"id", "header"},
               {"label", std::move(label)},
               {"number", textField(record, numberField)},
               {"date", std::move(date)},
               {"isProForma", proForma},
               {"showLogo", booleanParam(input.params, "showHeaderImage")}};
}

// Empty parts are dropped before the space is added, so no double or trailing space appears:
// "75001", "", "Paris" gives "75001 Paris".
std::string join(std::initializer_list<std::string> partsOf) {
  std::string out;
  for (const auto& p : partsOf) {
    if (p.empty()) continue;
    if (!out.empty()) out += ' ';
    out += p;
  }
  return out;
}

// The line's rich label when it shows something, else its plain label as text.
std::string designationOf(const Value& line) {
  // Only the plain label is escaped, because the result is HTML: "A & B" becomes "A &amp; B". The
  // rich label is already markup, and escaping it would print its tags as text.
  const std::string rich = textField(line, "RtfLabel");
  return isBlankHtml(rich) ? escapeHtmlText(textField(line, "Label")) : rich;
}

// Article, unit and VAT rate come from the caches, so they must be loaded before this runs. A
// reference that is not found leaves its field at the default and the line is still returned.
LineDescriptor descriptorOf(const Value& line, store::StoreRegistry& stores) {
  LineDescriptor d;
  d.id = textField(line, "Id");
  d.type = textField(line, "Type");
  // An empty ParentId is treated like an absent one, so parentId is set only when there is an id
  // to point to.
  if (auto p = textOf(member(line, "ParentId")); p && !p->empty()) d.parentId = std::string(*p);
  const Value& pos = member(line, "Position");
  // The position may be stored as text or as a number; both end up as text, and anything else
  // gives an empty string.
  d.position = pos.is_string() ? pos.get<std::string>() : (pos.is_number() ? toText(pos) : "");
  d.designationHtml = designationOf(line);
  if (auto article = cached(stores, "article", textField(line, "ArticleId"))) {
    d.reference = textField(*article, "Reference");
    // Lines of type "C" keep the article's reference but get no unit.
    if (d.type != "C")
      if (auto unit = cached(stores, "unity", textField(*article, "UnityId"))) d.unit = textField(*unit, "Label");
  }
  if (auto vat = cached(stores, "vat", textField(line, "VatId"))) d.vatRate = num(*vat, "Vat1");
  return d;
}

// The loads form two steps. Articles wait for the second because their ids are read from the
// ArticleId of the "lines" loaded in the first, so that name must match in both places. The
// agency, unity and vat tables fill the caches that agencyOf and descriptorOf read.
LoadPlan lineDocumentPlan(std::string mainStore, std::string lineStore, std::string key) {
  return {{{"record", std::move(mainStore), LoadSpec::Mode::ByValue, "Id", "selection"},
           {"lines", std::move(lineStore), LoadSpec::Mode::Children, std::move(key), "selection"},
           {"", "agency", LoadSpec::Mode::Table, "", "", AGENCIES_PAGE_SIZE},
           {"", "unity", LoadSpec::Mode::Table, "", "", 200},
           {"", "vat", LoadSpec::Mode::Table, "", "", LABEL_TABLE_PAGE_SIZE}},
          {{"", "article", LoadSpec::Mode::ByValue, "Id", "lines.ArticleId"}}};
}

// The print's parameters choose four of the columns, while the calling print itself decides on
// prices and component detail.
LineTableOptions columnOptions(const Value& params, bool priced, bool detail) {
  LineTableOptions o;
  o.showReference = booleanParam(params, "showColumnRef");
  o.showUnit = booleanParam(params, "showColumnUnit");
  o.showGross = booleanParam(params, "showColumnGross");
  o.showVat = booleanParam(params, "showColumnVat");
  o.showPrices = priced;
  o.detailComponents = detail;
  return o;
}

Value financingLabel(const Value& record) {
  const std::string label = textField(record, "FinancingLabel");
  // The dash appears only with a label: "Leasing" gives "Financement — Leasing", an empty label
  // just "Financement".
  return parts({t(label.empty() ? "Financement" : "Financement \u2014 " + label)});
}

}  // namespace vorlane::reports::docprint
