// The accounting accounts of an article, one RateAccount record per VAT rate and account type
// ("produit" for sales, "achat" for purchases), and the texts of its tariffs section.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::services {

inline constexpr std::string_view ARTICLE_SALES_ACCOUNT_TYPE = "produit";
inline constexpr std::string_view ARTICLE_PURCHASE_ACCOUNT_TYPE = "achat";

// The article's account record of that rate and type; nullptr when there is none. Rows marked
// for deletion are the caller's to leave out.
const Record* findArticleAccount(const std::vector<Record>& rows, const Value& articleId, const Value& vatId,
                                 std::string_view accountType);

// What typing `text` into the account input of a rate does to the article's records.
struct AccountChange {
  enum class Kind { None, DropCreated, MarkForDeletion, SetAccount, Create };
  Kind kind = Kind::None;
  std::string id;  // the record dropped, marked or set
  Value values;    // SetAccount: {Account}; Create: {ArticleId, VatId, AccountType, Account}
};
// Nothing without an article id. An empty text drops a record created locally and marks a
// loaded one for deletion; a text sets the existing record's account or creates one.
AccountChange planArticleAccountChange(const std::vector<Record>& rows, const std::vector<std::string>& createdIds,
                                       const Value& articleId, const Value& vatId, std::string_view accountType,
                                       std::string_view text);
std::string_view accountChangeKindName(AccountChange::Kind kind);

// "TTC 20 %" from the article's Vat; 10 when it is empty or 0.
std::string articleTtcLabel(const Value& vat);

}  // namespace vorlane::services
