// The computations of the installed-base sheets: the device's title, the information labels
// of a device category and its group suggestions, the options of a field's values, the
// contracts of a residence, and the thumb of a tab strip's scroll bar.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"
#include "vorlane/services/lookups.hpp"

namespace vorlane::services {

// The brand's and the type's labels that are not blank, trimmed, joined by " - "; empty when
// neither is (the sheet then shows its own text for a new device).
std::string deviceTitle(const Value& brandLabel, const Value& typeLabel);

// The 15 information slots of a device category. A device information label is an
// AdditionalInformation of LinkType "Device" (case aside): without DeviceCategoryId it is the
// company-wide label of slot Order, with the category's id that category's own label.
struct CategorySlot {
  int order = 0;
  Value companyLabel;  // null when no company-wide label names the slot
  Value recordId;      // the category's own record of the slot, null when it has none
  Value label;         // that record's Label
};
constexpr int kDeviceInformationSlots = 15;
std::vector<CategorySlot> deviceCategorySlots(const Value& categoryId, const std::vector<Record>& informations);
Value toValue(const std::vector<CategorySlot>& slots);

// What typing `typed` in a slot does: with a record, a text blank once trimmed removes it
// ("revert" a record created here, else "delete"), another text than `current` becomes its
// label ("update"), the same text does nothing; without one, a text creates it ("create").
struct SlotChange {
  std::string_view change;  // "none", "revert", "delete", "update", "create"
  std::string label;        // the trimmed text
};
SlotChange categoryLabelChange(bool hasRecord, bool createdHere, const Value& current, std::string_view typed);

// The distinct non-blank Group values (trimmed) of the categories, in the product's
// collation, those containing `typed` (case aside) when it is not blank.
std::vector<std::string> deviceGroupSuggestions(const std::vector<Record>& categories, std::string_view typed);

// The options {label, value} of the records' `field` values that are non-blank texts, one per
// record (equal values kept), in the product's collation (stable among equals).
Value fieldValueOptions(const std::vector<Record>& records, std::string_view field);

// The contracts of a residence: not cancelled (no CancellationDate), of a client-at-site link
// of a client whose ResidenceId is the residence. Totals as computeResidenceContractTotals.
std::vector<Record> residenceContracts(std::string_view residenceId, const std::vector<Record>& clients,
                                       const std::vector<Record>& links, const std::vector<Record>& contracts);

// The scroll bar under a tab strip `box` wide whose tabs are `content` wide, scrolled by
// `offset`: shown only when the content is wider; the thumb is box²/content wide (24 px at
// least), placed in proportion to the offset; a pointer move of one pixel on the thumb
// scrolls content/box pixels.
struct StripThumb {
  bool visible = false;
  double width = 0;
  double left = 0;
  double scrollPerPixel = 0;
  double maxOffset = 0;
};
constexpr double kMinimumThumbWidth = 24;
StripThumb tabStripThumb(double box, double content, double offset);
// The offset a click on the track at `x` (from the track's left edge) scrolls to: the
// clicked proportion of the track applied to the scrollable range.
double tabStripTrackOffset(double box, double content, double x);

}  // namespace vorlane::services
