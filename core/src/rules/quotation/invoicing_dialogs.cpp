// The rows and amounts of a quotation's final-invoicing and purchase dialogs.
#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

#include "model/json_text.hpp"
#include "quotation_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/rules/quotation_invoicing.hpp"

namespace vorlane::rules {

using namespace quotation;

namespace {

// Builds the rows shown in two dialogs, applies the user's edits to them, and turns them into
// totals and request bodies. Rows are plain JSON objects and no state is kept between calls: a
// builder takes the former rows back as an argument, and an edit returns a changed copy. For
// invoicing, the flow goes from buildFinalInvoiceRows through the row edits to finalInvoiceAmount
// and finalInvoiceBody, where Enabled and Selected together decide what counts. Purchases follow
// the same path with Selected alone, and there the ordered and reserved quantities are kept in
// step.
double dialogNumber(const Value& record, std::string_view field) { return num(member(record, field)); }

bool dialogFlag(const Value& record, std::string_view field) { return isTrue(member(record, field)); }

std::string dialogText(const Value& record, std::string_view field) { return text(member(record, field)); }

// The map points into the given vector, which must stay alive and unchanged while the map is used.
// Entries that are not objects are skipped, and of two rows with the same id the first is kept.
std::unordered_map<std::string, const Value*> rowsById(const std::vector<Value>& rows) {
  std::unordered_map<std::string, const Value*> out;
  out.reserve(rows.size());
  for (const Value& r : rows)
    if (r.is_object()) out.emplace(idOf(r), &r);
  return out;
}

// What remains of a line: above 0 for an ordered quantity, below 0 for a negative one (a
// discount line); nothing remains of a zero quantity.
bool somethingRemains(double quantity, double remaining) { return quantity > 0 ? remaining > 0 : remaining < 0; }

std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return std::string(s.substr(first, last - first + 1));
}

Value idOrNull(const std::string& id) { return id.empty() ? Value(nullptr) : Value(id); }

}  // namespace

// Climbs from the line's parent, so the line's own type is not looked at. The walk ends with false
// at a root, at a parent missing from the map, or on finding a loop.
bool hasCompositeAncestor(const Value& line, const std::unordered_map<std::string, const Value*>& byId) {
  const std::string own = idOf(line);
  std::string parent = refOf(line, "ParentId");
  // Line trees are a few levels deep: the walk remembers the ids met only past a depth that
  // no sound tree reaches, where a loop in the parents may be going on.
  constexpr int SHALLOW = 32;
  std::unordered_set<std::string> met;
  for (int depth = 0; !parent.empty(); ++depth) {
    // Catches a loop that leads back to the starting line, such as A under B under A. A loop
    // higher up that leaves out the starting line is caught by the set below, once the walk is
    // past the shallow depth.
    if (parent == own) return false;
    if (depth >= SHALLOW && !met.insert(parent).second) return false;
    auto it = byId.find(parent);
    if (it == byId.end()) return false;
    if (dialogText(*it->second, "Type") == "O") return true;
    parent = refOf(*it->second, "ParentId");
  }
  return false;
}

std::vector<Value> buildFinalInvoiceRows(const std::vector<const Value*>& orderedLines,
                                         const std::unordered_map<std::string, std::string>& references,
                                         const std::vector<Value>& previous) {
  std::unordered_map<std::string, const Value*> byId;
  byId.reserve(orderedLines.size());
  // Ancestors are searched among the ordered lines only, so the caller must pass the composites
  // along with their components for those components to be disabled.
  for (const Value* l : orderedLines) byId.emplace(idOf(*l), l);
  const auto kept = rowsById(previous);
  std::vector<Value> rows;
  rows.reserve(orderedLines.size());
  for (const Value* l : orderedLines) {
    const Value& line = *l;
    const std::string id = idOf(line);
    // A row already in the dialog is taken over whole, which keeps the user's edits. Its
    // quantities and label are therefore not read again from the line.
    if (auto it = kept.find(id); it != kept.end()) {
      rows.push_back(*it->second);
      continue;
    }
    const double quantity = dialogNumber(line, "Quantity");
    const double invoiced = dialogNumber(line, "InvoicedQuantity");
    // Rounded before it is compared with 0, so that a tiny floating-point remainder does not keep
    // a fully invoiced line open. With 10 ordered and 4 invoiced, 6 remains.
    const double remaining = calc::round2(quantity - invoiced);
    const bool isComment = dialogText(line, "Type") == "C";
    // A component of a composite can't be invoiced on its own, nor can a line marked NoTotal.
    // Comments need no remaining quantity. A discount of -2 not yet invoiced stays enabled, while
    // 2 ordered with 2.5 invoiced does not.
    const bool enabled = !dialogFlag(line, "NoTotal") && !hasCompositeAncestor(line, byId) &&
                         (isComment || somethingRemains(quantity, remaining));
    auto ref = references.find(refOf(line, "ArticleId"));
    // Member by member into room made once: a braced list builds each member as a pair
    // first, and the dialog of a large quotation holds a thousand rows of fourteen. The names
    // are distinct, so none is looked for before it is added.
    Value& row = rows.emplace_back(Value::value_t::object);
    auto& members = row.get_ref<Value::object_t&>();
    members.reserve(14);
    members.emplace_back("Id", id);
    members.emplace_back("Selected", enabled);
    members.emplace_back("Reference", ref == references.end() ? std::string() : ref->second);
    members.emplace_back("Label", dialogText(line, "Label"));
    members.emplace_back("Quantity", quantity);
    members.emplace_back("Invoiced", invoiced);
    members.emplace_back("InvoicedPct", dialogNumber(line, "InvoicedPercentage"));
    members.emplace_back("UnitPrice", dialogNumber(line, "SalePrice"));
    members.emplace_back("Amount", dialogNumber(line, "Amount"));
    members.emplace_back("InvoiceQty", remaining);
    // The percentage starts at 0, while the quantity starts at all that remains: a situation
    // invoice amounts to nothing until percentages are entered.
    members.emplace_back("Pct", 0);
    members.emplace_back("Enabled", enabled);
    members.emplace_back("IsComment", isComment);
    members.emplace_back("NetPrice", dialogNumber(line, "NetPrice"));
  }
  return rows;
}

// Never below 0, even for a line invoiced beyond 100 percent. The callers use the result as the
// upper bound of std::clamp, which requires it to be no lower than the 0 they pass as the lower
// bound.
double finalInvoiceRemainingPct(const Value& row) {
  return std::max(0.0, calc::round2(100 - dialogNumber(row, "InvoicedPct")));
}

// A disabled row comes back unchanged whatever is asked. Otherwise just the three members tested
// here can be edited, and other names in the changes are ignored.
Value editFinalInvoiceRow(const Value& row, const Value& changes) {
  Value out = row;
  if (!dialogFlag(row, "Enabled") || !changes.is_object()) return out;
  if (changes.contains("Selected")) out["Selected"] = isTrue(changes["Selected"]);
  if (changes.contains("InvoiceQty")) out["InvoiceQty"] = num(changes["InvoiceQty"]);
  // Held to what is left to invoice: on a line already invoiced at 60 percent, an entry of 70
  // becomes 40 and a negative one becomes 0.
  if (changes.contains("Pct")) out["Pct"] = std::clamp(num(changes["Pct"]), 0.0, finalInvoiceRemainingPct(row));
  return out;
}

// Accepts a comma or a point as the decimal mark, so "12,5" gives 12.5. No value, as opposed to 0,
// means that the text is empty or is not a number. The range is not checked here: "-5" and "150"
// both parse.
std::optional<double> parsePercentText(std::string_view text) {
  std::string s = trimmed(text);
  std::replace(s.begin(), s.end(), ',', '.');
  if (s.empty()) return std::nullopt;
  std::size_t used = 0;
  double value = 0;
  try {
    value = std::stod(s, &used);
  } catch (...) {
    return std::nullopt;
  }
  // std::stod stops at the first character it cannot use, so the whole text must have been
  // consumed: "30%" is refused because only two of its three characters were read. Infinity and
  // NaN, which it accepts, are refused too.
  if (used != s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Gives one percentage to all the rows that take part, each held to its own remainder: 50 becomes
// 40 on a row already invoiced at 60 percent.
std::vector<Value> applyFinalInvoicePct(std::vector<Value> rows, double pct) {
  for (Value& row : rows)
    if (dialogFlag(row, "Selected") && dialogFlag(row, "Enabled"))
      row["Pct"] = std::clamp(pct, 0.0, finalInvoiceRemainingPct(row));
  return rows;
}

double finalInvoiceAmount(const std::vector<Value>& rows, bool situation) {
  std::vector<calc::Amount> parts;
  parts.reserve(rows.size());
  for (const Value& row : rows) {
    if (!dialogFlag(row, "Selected") || !dialogFlag(row, "Enabled") || dialogFlag(row, "IsComment")) continue;
    // A situation takes a share of the line's amount, so 25 percent of 400 gives 100. Otherwise
    // the quantity to invoice is multiplied by the net price, so 3 at 20 gives 60.
    parts.push_back(situation ? dialogNumber(row, "Pct") / 100 * dialogNumber(row, "Amount")
                              : dialogNumber(row, "InvoiceQty") * dialogNumber(row, "NetPrice"));
  }
  return calc::round2(calc::sumMoney(parts));
}

// Writes the rows as a JSON array in one string. Rows from the builder share the same members in
// the same order, so the quoted text of each name is made once and reused at its place in the rows
// that follow.
std::string dialogRowsText(const std::vector<Value>& rows) {
  std::string out;
  out.reserve(rows.size() * 224 + 2);
  // The names met at each place of a row, with their text ("name":), from the rows before.
  std::vector<std::pair<std::string, std::string>> names;
  out += '[';
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (r > 0) out += ',';
    const Value& row = rows[r];
    if (!row.is_object()) {
      appendJsonText(out, row);
      continue;
    }
    out += '{';
    bool first = true;
    std::size_t at = 0;
    for (const auto& [name, value] : row.get_ref<const Value::object_t&>()) {
      // The place advances even for an undefined member that is not written, so the names after it
      // still line up with those of the other rows.
      const std::size_t place = at++;
      if (isUndefined(value)) continue;
      if (place == names.size()) names.emplace_back();
      auto& known = names[place];
      // A different name at this place replaces the remembered one, so rows of another shape are
      // still written correctly. The test for empty text covers a fresh entry, whose blank name
      // would otherwise match a member named "".
      if (known.first != name || known.second.empty()) {
        known.first = name;
        known.second.clear();
        appendJsonString(known.second, name);
        known.second += ':';
      }
      if (!first) out += ',';
      first = false;
      out += known.second;
      appendJsonText(out, value);
    }
    out += '}';
  }
  out += ']';
  return out;
}

// The empty id is refused first, since it would otherwise match invoices that belong to no
// quotation. Credit notes and advance invoices do not count.
bool countsAsQuotationInvoice(const Value& invoice, std::string_view quotationId) {
  return invoice.is_object() && !quotationId.empty() && refOf(invoice, "QuotationId") == quotationId &&
         !dialogFlag(invoice, "CreditNote") && !dialogFlag(invoice, "AdvanceInvoice");
}

double quotationAlreadyInvoiced(const std::vector<Value>& invoices, std::string_view quotationId) {
  std::vector<calc::Amount> parts;
  for (const Value& invoice : invoices)
    if (countsAsQuotationInvoice(invoice, quotationId)) parts.push_back(dialogNumber(invoice, "TotalAmountWithoutTax"));
  return calc::round2(calc::sumMoney(parts));
}

bool quotationHasSituationInvoice(const std::vector<Value>& invoices, std::string_view quotationId) {
  return std::any_of(invoices.begin(), invoices.end(), [&](const Value& invoice) {
    return countsAsQuotationInvoice(invoice, quotationId) && dialogNumber(invoice, "Situation") > 0;
  });
}

// Comment rows are sent with the others although finalInvoiceAmount leaves them out. Each line
// carries either a percentage or a quantity, depending on the kind of invoicing.
Value finalInvoiceBody(const std::vector<Value>& rows, const FinalInvoiceChoice& choice) {
  Value lines = Value::array();
  for (const Value& row : rows) {
    if (!dialogFlag(row, "Selected") || !dialogFlag(row, "Enabled")) continue;
    Value line{{"lineId", idOf(row)}};
    if (choice.situation) line["percentage"] = dialogNumber(row, "Pct");
    else line["quantity"] = dialogNumber(row, "InvoiceQty");
    lines.push_back(std::move(line));
  }
  Value body{{"date", choice.date}};
  // A number that is blank once trimmed is left out of the body altogether rather than sent as
  // empty text.
  if (const std::string number = trimmed(choice.invoiceNumber); !number.empty()) body["invoiceNumber"] = number;
  body["lines"] = std::move(lines);
  body["situationInvoicing"] = choice.situation;
  body["updateStock"] = choice.updateStock;
  return body;
}

bool isLineToOrder(const Value& line) {
  return dialogFlag(line, "ToOrder") && !refOf(line, "ArticleId").empty() && dialogText(line, "Type") != "O";
}

std::vector<Value> buildPurchaseRows(const std::vector<const Value*>& orderedLines,
                                     const std::unordered_map<std::string, PurchaseArticle>& articles,
                                     const std::vector<Value>& previous) {
  const auto kept = rowsById(previous);
  std::vector<Value> rows;
  for (const Value* l : orderedLines) {
    const Value& line = *l;
    if (!isLineToOrder(line)) continue;
    const std::string id = idOf(line);
    if (auto it = kept.find(id); it != kept.end()) {
      rows.push_back(*it->second);
      continue;
    }
    const double quantity = dialogNumber(line, "Quantity");
    auto article = articles.find(refOf(line, "ArticleId"));
    // Stands in for an article missing from the map. It is declared before the reference below so
    // that it outlives every use of that reference in this pass.
    const PurchaseArticle none;
    const PurchaseArticle& a = article == articles.end() ? none : article->second;
    rows.push_back(Value{{"Id", id},
                         {"Selected", true},
                         {"Reference", a.reference},
                         {"Label", dialogText(line, "Label")},
                         {"Quantity", quantity},
                         {"Stock", a.available},
                         {"Vehicle", a.availableInVehicle},
                         {"PurchasePrice", dialogNumber(line, "PurchasePrice")},
                         {"Amount", dialogNumber(line, "Amount")},
                         {"OrderQty", quantity},
                         {"Reservation", 0}});
  }
  return rows;
}

// Keeps the ordered and reserved quantities complementary. On a quantity of 10, reserving 4 orders
// 6, and reserving 12 is cut to 10 and orders 0. If both are given, OrderQty wins: ordering 12 is
// allowed and leaves a reservation of 0.
Value editPurchaseRow(const Value& row, const Value& changes) {
  Value out = row;
  if (!changes.is_object()) return out;
  if (changes.contains("Selected")) out["Selected"] = isTrue(changes["Selected"]);
  const double quantity = dialogNumber(row, "Quantity");
  double order = dialogNumber(row, "OrderQty");
  if (changes.contains("Reservation") && !changes.contains("OrderQty")) {
    order = quantity - std::clamp(num(changes["Reservation"]), std::min(0.0, quantity), std::max(0.0, quantity));
  } else if (changes.contains("OrderQty")) {
    order = std::max(0.0, num(changes["OrderQty"]));
  }
  out["OrderQty"] = order;
  // Recomputed even when neither quantity was edited, so the row always leaves with a reservation
  // that follows from its order.
  out["Reservation"] = std::max(0.0, quantity - order);
  return out;
}

// A supplier is needed only when something is really ordered: selected rows that are wholly
// reserved from stock add up to 0 and ask for none.
bool purchasesNeedSupplier(const std::vector<Value>& rows, std::string_view supplierId, bool bestPrice) {
  if (!supplierId.empty() || bestPrice) return false;
  double ordered = 0;
  for (const Value& row : rows)
    if (dialogFlag(row, "Selected")) ordered += dialogNumber(row, "OrderQty");
  return ordered > 0;
}

Value purchasesBody(const std::vector<Value>& rows, const PurchaseChoice& choice) {
  Value lines = Value::array();
  for (const Value& row : rows)
    if (dialogFlag(row, "Selected")) lines.push_back(Value{{"lineId", idOf(row)}, {"orderQuantity", dialogNumber(row, "OrderQty")}});
  // A chosen supplier overrides the best-price option, so the body never asks for both. Ids that
  // were left empty are sent as null.
  return Value{{"date", choice.date},
               {"lines", std::move(lines)},
               {"supplierId", idOrNull(choice.supplierId)},
               {"isBestPrice", choice.bestPrice && choice.supplierId.empty()},
               {"senderTechnicianId", idOrNull(choice.senderTechnicianId)},
               {"appointmentId", idOrNull(choice.appointmentId)},
               {"generatePurchaseOrder", choice.generatePurchaseOrder}};
}

}  // namespace vorlane::rules
