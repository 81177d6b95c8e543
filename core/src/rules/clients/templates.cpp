// Comment and e-mail templates: the user's default agency on new ones, and a comment's plain
// text following its rich text.
#include "internal/values.hpp"
#include "vorlane/model/text.hpp"
#include "vorlane/rules/agencies.hpp"
#include "vorlane/rules/clients.hpp"

namespace vorlane::rules {

using namespace internal;

namespace {

// Without a default agency the template stays shared by every agency, which is valid.
engine::ComputeFn defaultAgency() {
  return [](const Record& item, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
    if (!isEmptyValue(member(item, "AgencyId"))) return noChange();
    Record out = Value::object();
    setMember(out, "AgencyId", idValue(resolveDefaultAgencyId(ctx)));
    return out;
  };
}

}  // namespace

BusinessRule& UCL_MODELE_COMMENTAIRE_001_CommentDefaults() {
  static BusinessRule rule = ruleRecord(ENTITIES::COMMENT.endpoint, {TRIGGERS::CREATION}, 0, defaultAgency());
  return rule;
}

BusinessRule& UCL_MODELE_EMAIL_001_TypicalEmailContentDefaults() {
  static BusinessRule rule = ruleRecord(ENTITIES::TYPICAL_EMAIL_CONTENT.endpoint, {TRIGGERS::CREATION}, 0,
                                        defaultAgency());
  return rule;
}

BusinessRule& UCL_MODELE_COMMENTAIRE_002_CommentPlainTextSync() {
  static BusinessRule rule = ruleRecord(
      ENTITIES::COMMENT.endpoint, {fields::Comment::RtfText}, 1,
      [](const Record& comment, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
        // An emptied rich text keeps the plain text, which may have been typed by hand.
        auto rich = textOf(member(comment, fields::Comment::RtfText));
        if (!rich || rich->empty()) return noChange();
        Record out = Value::object();
        setMember(out, fields::Comment::Text, stripHtml(*rich));
        return out;
      });
  return rule;
}

}  // namespace vorlane::rules
