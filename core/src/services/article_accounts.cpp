// The accounting accounts of an article and the label of its first VAT-inclusive price.
#include "vorlane/services/article_accounts.hpp"

#include <algorithm>

namespace vorlane::services {
namespace {

// A missing id and an empty text both mean no id. sameId therefore matches nothing when either
// side is blank, so a row without a VatId is not found by a blank one.
bool isEmptyId(const Value& v) { return isMissing(v) || (v.is_string() && v.get<std::string>().empty()); }

// Ids compare as the page compares them: as their texts, so 3 and "3" name one record.
bool sameId(const Value& a, const Value& b) { return !isEmptyId(a) && !isEmptyId(b) && toText(a) == toText(b); }

}  // namespace

// The first matching row wins. The pointer leads into rows, so it holds only while that vector is
// left unaltered.
const Record* findArticleAccount(const std::vector<Record>& rows, const Value& articleId, const Value& vatId,
                                 std::string_view accountType) {
  for (const auto& row : rows)
    if (sameId(member(row, "ArticleId"), articleId) && sameId(member(row, "VatId"), vatId) &&
        textOf(member(row, "AccountType")) == std::optional<std::string_view>(accountType))
      return &row;
  return nullptr;
}

// The choice rests on two questions: is there a row, and is there text? A row with text is
// updated, a row without text is removed, text without a row creates one, and neither leaves the
// change at its default.
AccountChange planArticleAccountChange(const std::vector<Record>& rows, const std::vector<std::string>& createdIds,
                                       const Value& articleId, const Value& vatId, std::string_view accountType,
                                       std::string_view text) {
  AccountChange change;
  if (isEmptyId(articleId)) return change;
  const Record* row = findArticleAccount(rows, articleId, vatId, accountType);
  if (row) {
    change.id = toText(member(*row, "Id"));
    if (text.empty()) {
      // A row listed in createdIds is simply dropped; any other has to be marked for deletion.
      const bool created = std::find(createdIds.begin(), createdIds.end(), change.id) != createdIds.end();
      change.kind = created ? AccountChange::Kind::DropCreated : AccountChange::Kind::MarkForDeletion;
    } else {
      change.kind = AccountChange::Kind::SetAccount;
      change.values = Value::object();
      change.values["Account"] = std::string(text);
    }
    return change;
  }
  if (text.empty()) return change;
  change.kind = AccountChange::Kind::Create;
  change.values = Value::object();
  change.values["ArticleId"] = articleId;
  change.values["VatId"] = vatId;
  change.values["AccountType"] = std::string(accountType);
  change.values["Account"] = std::string(text);
  return change;
}

// With no default label, compilers that check switches over enums can point out a kind added
// later.
std::string_view accountChangeKindName(AccountChange::Kind kind) {
  switch (kind) {
    case AccountChange::Kind::DropCreated: return "dropCreated";
    case AccountChange::Kind::MarkForDeletion: return "markForDeletion";
    case AccountChange::Kind::SetAccount: return "setAccount";
    case AccountChange::Kind::Create: return "create";
    case AccountChange::Kind::None: break;
  }
  return "none";
}

// Falls back to a rate of 10 when the value is missing, unreadable or zero, so the label always
// shows a rate.
std::string articleTtcLabel(const Value& vat) {
  std::optional<double> rate = numberOf(vat);
  if (!rate && vat.is_string() && !vat.get<std::string>().empty()) {
    try {
      // stod reads the leading number and ignores what follows, so "5.5 %" gives 5.5. It throws
      // when there is no number or it is out of range, hence the catch.
      rate = std::stod(vat.get<std::string>());
    } catch (...) {
      rate.reset();
    }
  }
  if (!rate || *rate == 0) rate = 10;
  return "TTC " + numberToText(*rate) + " %";
}

}  // namespace vorlane::services
