// Devices, device types, guarantees and bottles.
#include "entities/validators/internal/common.hpp"

namespace vorlane::validators::internal {
namespace {

// The qualities a charge bottle may not have: treatment and reuse.
constexpr std::string_view kChargeExcludedQualities[] = {"T", "U"};

// Keeps the day and drops any time after it, so two moments on the same day compare equal; a
// shorter text is returned whole.
std::string_view first10(std::string_view text) { return text.substr(0, 10); }

}  // namespace

void addInstalledBaseLists(std::vector<NamedList>& lists) {
  lists.emplace_back(
      "deviceValidators",
      ValidatorList{check([](const Value& item, const ValidatorContext& ctx) -> Issues {
        // A device type may carry a date from which its devices can no longer be put under
        // contract. The check follows the device to its type and its contract, and stays silent if
        // either record or either date cannot be found.
        if (!isSet(item, "ContractId") || !isSet(item, "DeviceTypeId")) return {};
        const Value* type = lookup(ctx, "deviceType", item, "DeviceTypeId");
        if (type == nullptr || !isSet(*type, "NoContractDate")) return {};
        const Value* contract = lookup(ctx, "contract", item, "ContractId");
        if (contract == nullptr || !isSet(*contract, "SubscriptionDate")) return {};
        const auto noContract = textOf(member(*type, "NoContractDate"));
        const auto subscribed = textOf(member(*contract, "SubscriptionDate"));
        // isSet also accepts values that are not text, so the texts are tested again before they
        // are dereferenced.
        if (!noContract || !subscribed) return {};
        // The limit day itself is refused: with NoContractDate 2024-03-01, a subscription on
        // 2024-02-29 passes and one on 2024-03-01 gives the issue.
        if (first10(*subscribed) < first10(*noContract)) return {};
        return one(issue("ContractId", "CUSTOM", "device.contractForbiddenByType"));
      })});

  lists.emplace_back(
      "deviceTypeValidators",
      ValidatorList{
          check([](const Value& item, const ValidatorContext& ctx) -> Issues {
            if (!isSet(item, "ArticleId")) return {};
            const Value* article = lookup(ctx, "article", item, "ArticleId");
            // An article absent from the store cannot be judged and passes; a cached one must have
            // Type "P".
            if (article == nullptr || textIs(*article, "Type", "P")) return {};
            return one(issue("ArticleId", "CUSTOM", "deviceType.articleMustBePart"));
          }),
          uniqueInStore("deviceType", "deviceType.ArticleId",
                        [](const Value& r) { return keyText(r, "ArticleId"); },
                        issue("ArticleId", "UNIQUE", "deviceType.articleAlreadyUsed")),
      });

  lists.emplace_back("guaranteeValidators", ValidatorList{requiredField("AgencyId"), requiredField("ArticleSupplierId")});

  lists.emplace_back(
      "bottleValidators",
      ValidatorList{check([](const Value& item, const ValidatorContext&) -> Issues {
        // Quality matters only for bottles of Type "C"; the others pass whatever theirs is.
        if (!textIs(item, "Type", "C")) return {};
        const auto quality = textOf(member(item, "Quality"));
        if (!quality) return {};
        // The whole quality text is compared, case included, with each excluded value.
        if (std::find(std::begin(kChargeExcludedQualities), std::end(kChargeExcludedQualities), *quality) ==
            std::end(kChargeExcludedQualities))
          return {};
        return one(issue("Quality", "CUSTOM", "bottle.qualityIncompatibleWithCharge"));
      })});
}

}  // namespace vorlane::validators::internal
