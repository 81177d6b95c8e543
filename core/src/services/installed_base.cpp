/*
 * Prepares the device side of the installed base: titles, category labels by slot, suggestions and
 * options for fields, the running contracts of a residence, and the geometry of a scrolling tab
 * strip. The functions are independent of one another and keep no state. Label slots are read with
 * deviceCategorySlots, and categoryLabelChange then names the action that an edited label calls
 * for. The two strip functions share the same test for whether the content overflows and the same
 * scroll range.
 */
#include "vorlane/services/installed_base.hpp"

#include <algorithm>

#include "vorlane/model/text.hpp"
#include "vorlane/text/collation.hpp"

namespace vorlane::services {
namespace {

// Numbers are turned into text so that an id stored as a number can be compared with one stored as
// text. Any other type reads as empty.
std::string memberText(const Record& record, std::string_view name) {
  if (!record.is_object()) return {};
  const Value& v = member(record, name);
  if (auto t = textOf(v)) return std::string(*t);
  if (auto n = numberOf(v)) return numberToText(*n);
  return {};
}

bool sameCaseless(std::string_view a, std::string_view b) { return rules::toUpperCase(a) == rules::toUpperCase(b); }

bool isDeviceInformation(const Record& r) { return sameCaseless(memberText(r, "LinkType"), "Device"); }

int slotOf(const Record& r) {
  const auto n = numberOf(member(r, "Order"));
  // Without a number the slot is 0, which deviceCategorySlots rejects because slots start at 1.
  return n ? static_cast<int>(*n) : 0;
}

}  // namespace

// Joins the labels that are not blank, so a lone brand or type appears without the dash.
std::string deviceTitle(const Value& brandLabel, const Value& typeLabel) {
  std::string out;
  for (const Value* label : {&brandLabel, &typeLabel}) {
    const std::string shown = rules::trimmedTextOf(*label);
    if (shown.empty()) continue;
    if (!out.empty()) out += " - ";
    out += shown;
  }
  return out;
}

// Returns every slot, filled or not. Device records without a category supply the company-wide
// label; those of the given category supply its own label and record id.
std::vector<CategorySlot> deviceCategorySlots(const Value& categoryId, const std::vector<Record>& informations) {
  std::vector<CategorySlot> slots(kDeviceInformationSlots);
  for (int i = 0; i < kDeviceInformationSlots; ++i) {
    // Orders count from 1 while the vector counts from 0. The null values set here are what the
    // tests further down read as "not filled yet".
    slots[i].order = i + 1;
    slots[i].companyLabel = nullptr;
    slots[i].recordId = nullptr;
    slots[i].label = nullptr;
  }
  const std::string category = textOf(categoryId) ? std::string(*textOf(categoryId)) : std::string();
  for (const Record& r : informations) {
    if (!isDeviceInformation(r)) continue;
    const int order = slotOf(r);
    // This check keeps the index below within the vector; records with an order outside the range
    // are ignored.
    if (order < 1 || order > kDeviceInformationSlots) continue;
    CategorySlot& slot = slots[order - 1];
    const std::string owner = memberText(r, "DeviceCategoryId");
    // The first record found for a slot names it.
    if (owner.empty()) {
      const std::string label = rules::trimmedTextOf(member(r, "Label"));
      if (slot.companyLabel.is_null() && !label.empty()) slot.companyLabel = label;
    } else if (!category.empty() && owner == category && slot.recordId.is_null()) {
      // The record takes the slot even when its label is not a text. The label is then null, but
      // the id still tells which record to change.
      slot.recordId = member(r, "Id");
      const Value& label = member(r, "Label");
      slot.label = label.is_string() ? label : Value(nullptr);
    }
  }
  return slots;
}

Value toValue(const std::vector<CategorySlot>& slots) {
  Value out = Value::array();
  for (const CategorySlot& s : slots)
    out.push_back(Value{{"order", s.order}, {"companyLabel", s.companyLabel}, {"recordId", s.recordId}, {"label", s.label}});
  return out;
}

// The typed text is trimmed before anything is decided, so " Gas " over a current "Gas" is "none".
// Emptying a label gives "revert" for a record created here and "delete" otherwise. The trimmed
// label is returned with the action.
SlotChange categoryLabelChange(bool hasRecord, bool createdHere, const Value& current, std::string_view typed) {
  std::string label = rules::trimText(typed);
  if (hasRecord) {
    if (label.empty()) return {createdHere ? "revert" : "delete", label};
    const auto was = textOf(current);
    if (was && *was == label) return {"none", label};
    return {"update", label};
  }
  return {label.empty() ? "none" : "create", label};
}

// Collects the distinct groups, sorts them, then keeps those containing the typed text anywhere,
// ignoring case: "oil" finds "Boiler". A blank text returns them all.
std::vector<std::string> deviceGroupSuggestions(const std::vector<Record>& categories, std::string_view typed) {
  std::vector<std::string> groups;
  for (const Record& c : categories) {
    std::string group = rules::trimmedTextOf(member(c, "Group"));
    // Repeats are recognised by exact text after trimming, so "Gas" and "gas" stay two groups.
    if (group.empty() || std::find(groups.begin(), groups.end(), group) != groups.end()) continue;
    groups.push_back(std::move(group));
  }
  std::stable_sort(groups.begin(), groups.end(), [](const std::string& a, const std::string& b) { return text::compareText(a, b) < 0; });
  const std::string needle = rules::toUpperCase(rules::trimText(typed));
  if (needle.empty()) return groups;
  std::vector<std::string> out;
  for (const std::string& g : groups)
    if (rules::toUpperCase(g).find(needle) != std::string::npos) out.push_back(g);
  return out;
}

Value fieldValueOptions(const std::vector<Record>& records, std::string_view field) {
  std::vector<std::pair<text::TextKey, std::string>> values;
  for (const Record& r : records) {
    const Value& v = member(r, field);
    if (!v.is_string() || rules::isBlankText(v)) continue;
    std::string s = v.get<std::string>();
    // textKey reads s before its content is moved, since the move happens only when the pair is
    // built. Keeping the key spares the sort from computing it again at each comparison.
    values.emplace_back(text::textKey(s), std::move(s));
  }
  std::stable_sort(values.begin(), values.end(), [](const auto& a, const auto& b) { return text::compareTextKeys(a.first, b.first) < 0; });
  Value out = Value::array();
  for (const auto& [key, value] : values) out.push_back(Value{{"label", value}, {"value", value}});
  return out;
}

// Follows the chain from the residence to its clients, from them to their site links, and from
// those to the contracts. Contracts keep their given order, and any cancellation date, even a
// future one, leaves a contract out.
std::vector<Record> residenceContracts(std::string_view residenceId, const std::vector<Record>& clients,
                                       const std::vector<Record>& links, const std::vector<Record>& contracts) {
  std::vector<Record> out;
  if (residenceId.empty()) return out;
  std::vector<std::string> residents;
  for (const Record& c : clients)
    if (memberText(c, "ResidenceId") == residenceId) residents.push_back(memberText(c, "Id"));
  std::vector<std::string> linkIds;
  for (const Record& l : links)
    if (std::find(residents.begin(), residents.end(), memberText(l, "ClientId")) != residents.end())
      linkIds.push_back(memberText(l, "Id"));
  for (const Record& contract : contracts) {
    if (!memberText(contract, "CancellationDate").empty()) continue;
    const std::string link = memberText(contract, "SiteClientId");
    // A contract without a link must be refused here, or it would match a link that has no id.
    if (!link.empty() && std::find(linkIds.begin(), linkIds.end(), link) != linkIds.end()) out.push_back(contract);
  }
  return out;
}

// For a box of 200, a content of 800 and an offset of 300, the width is 50 unless the minimum is
// larger. The range is 600, left is 300 / 600 * 150 = 75, and each thumb pixel scrolls 4.
StripThumb tabStripThumb(double box, double content, double offset) {
  StripThumb t;
  // Written as negations so that NaN is refused too. Past this line maxOffset is above zero, which
  // the clamp and the division need.
  if (!(box > 0) || !(content > box)) return t;
  t.visible = true;
  // The outer min keeps the thumb inside a box narrower than the minimum width, so box - width
  // can't be negative.
  t.width = std::min(box, std::max(kMinimumThumbWidth, box * box / content));
  t.maxOffset = content - box;
  const double clamped = std::clamp(offset, 0.0, t.maxOffset);
  t.left = clamped / t.maxOffset * (box - t.width);
  t.scrollPerPixel = content / box;
  return t;
}

// Turns a position on the track into a scroll offset: with a box of 200 and a content of 800, x =
// 50 gives 0.25 * 600 = 150. Positions outside the track go to the nearest end.
double tabStripTrackOffset(double box, double content, double x) {
  if (!(box > 0) || !(content > box)) return 0;
  const double proportion = std::clamp(x / box, 0.0, 1.0);
  return proportion * (content - box);
}

}  // namespace vorlane::services
