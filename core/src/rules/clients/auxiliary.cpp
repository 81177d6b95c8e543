// The accounting auxiliary of a new client, built from its reference (mode 2) or from the
// name of its company or person (mode 3), while the client is not saved yet.
#include <cmath>

#include "internal/values.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/model/text.hpp"
#include "vorlane/rules/clients.hpp"

namespace vorlane::rules {

using namespace internal;
namespace C = fields::Client;

namespace {

// These are all ASCII characters, so testing byte by byte cannot cut into a multi-byte UTF-8
// character.
bool isPurged(char c) {
  switch (c) {
    case ' ':
    case '.':
    case ',':
    case '\'':
    case '-':
    case '+':
    case '/':
    case '*':
    case '&':
    case '@':
    case '"':
      return true;
    default:
      return false;
  }
}

// The initializeAuxiliary mode, 0 when absent. The setting is a code, held as a number or
// as its text depending on how the company stored it.
int auxiliaryMode(const RuleContext& context) {
  const Value v = context.getTypedValue(keys::initializeAuxiliary);
  // A whole number such as 2.0 gives mode 2. One with a fraction, such as 2.5, gives -1, which
  // matches no mode and so turns the feature off.
  if (auto n = numberOf(v)) return static_cast<int>(*n) == *n ? static_cast<int>(*n) : -1;
  if (auto text = textOf(v)) {
    const std::string code = trimText(*text);
    // A text setting has to be one digit once trimmed: " 3 " gives 3, while "03" and "12" give -1.
    if (code.size() == 1 && code[0] >= '0' && code[0] <= '9') return code[0] - '0';
    return -1;
  }
  return 0;
}

}  // namespace

// The order matters. Accents are split off and dropped before the upper-casing and the purge, and
// the prefix goes in after both, so it keeps its own case and punctuation but counts towards the
// length. With prefix "C-", purge on and length 7, "Café-Bar" becomes "CAFE-BAR", "CAFEBAR",
// "C-CAFEBAR" and finally "C-CAFEB".
std::string buildAuxiliary(std::string_view source, const AuxiliaryOptions& options) {
  std::string text = toUpperCase(removeCombiningMarks(toNfd(source)));
  if (options.purge) std::erase_if(text, isPurged);
  text.insert(0, options.prefix);
  // A length of 0 means no cut.
  if (options.maxLength > 0) return utf16Prefix(text, options.maxLength);
  return text;
}

AuxiliaryOptions auxiliaryOptionsFromSettings(const RuleContext& context) {
  AuxiliaryOptions options;
  const Value prefix = context.getTypedValue(keys::auxiliary);
  if (!isMissing(prefix)) options.prefix = toText(prefix);
  // An absent, zero or negative length leaves the default of the options in place; a fraction is
  // rounded down, so 8.9 gives 8.
  if (auto length = numberOf(context.getTypedValue(keys::auxiliaryLength)); length && *length > 0)
    options.maxLength = static_cast<std::size_t>(std::floor(*length));
  options.purge = isTrue(context.getTypedValue(keys::purgeAuxiliary));
  return options;
}

// Shared by the company and person rules. The caller supplies the name and a test telling which
// clients hang on that entity; outside mode 3 nothing is read or written.
void applyAuxiliaryToNewClients(const RuleContext& context, TransactionContext& transaction, std::string_view name,
                                const std::function<bool(const Record& client)>& belongs) {
  if (auxiliaryMode(context) != 3) return;
  store::StoreState clients = context.getStore(ENTITIES::CLIENT.endpoint);
  if (!clients) return;
  const std::string auxiliary = buildAuxiliary(name, auxiliaryOptionsFromSettings(context));
  std::vector<store::ItemUpdate> updates;
  for (const auto& entry : clients.itemsCache()) {
    // Saved clients are skipped, so renaming a company later does not alter an auxiliary already
    // saved.
    if (!clients.createdItemIds().contains(entry.id) || !belongs(*entry.record)) continue;
    Record change = Value::object();
    setMember(change, C::Auxiliary, auxiliary);
    updates.push_back({entry.id, std::move(change)});
  }
  if (!updates.empty())
    engine::requireWritten(clients.updateItemsLocally(updates, &transaction), "the clients' auxiliary accounts");
}

// The mode 2 counterpart: the client is the record being edited, so its auxiliary is returned as a
// change instead of being written through the store. An emptied reference leaves the prefix alone
// as the auxiliary.
BusinessRule& UCL_CLIENT_007_AutoAuxiliaryFromReference() {
  static BusinessRule rule = ruleRecord(
      ENTITIES::CLIENT.endpoint, {C::Reference}, 1,
      [](const Record& client, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        if (auxiliaryMode(ctx) != 2) return noChange();
        auto id = idText(member(client, C::Id));
        store::StoreState clients = ctx.getStore(ENTITIES::CLIENT.endpoint);
        if (!id || !clients || !clients.isItemCreated(*id)) return noChange();
        auto reference = textOf(member(client, C::Reference));
        Record out = Value::object();
        setMember(out, C::Auxiliary,
                  buildAuxiliary(reference ? *reference : std::string_view(), auxiliaryOptionsFromSettings(ctx)));
        return out;
      });
  return rule;
}

namespace {

// The effect of a name typed on the company or person of new clients.
engine::ComputeFn auxiliaryFromEntityName(std::string_view nameField, std::string_view clientLink) {
  // The two field names are captured as views, not copies. The rule built from this function is
  // static, so they must refer to text that lives as long as the program, as the field constants
  // passed below do.
  return [nameField, clientLink](const Record& entity, std::string_view, RuleContext& ctx, TransactionContext& txn,
                                 const Value&) -> Record {
    auto entityId = idText(member(entity, "Id"));
    if (!entityId) return noChange();
    auto name = textOf(member(entity, nameField));
    // A missing name is handled as an empty one, which reduces the auxiliary to its prefix.
    applyAuxiliaryToNewClients(ctx, txn, name ? *name : std::string_view(),
                               [&](const Record& client) { return sameText(member(client, clientLink), *entityId); });
    return noChange();
  };
}

}  // namespace

// This rule and the next differ in the entity, the name field watched and the client field that
// links back to it; the work is shared in auxiliaryFromEntityName.
BusinessRule& UCL_CLIENT_007_AutoAuxiliaryFromName() {
  static BusinessRule rule = ruleRecord(ENTITIES::LEGAL_ENTITY.endpoint, {fields::LegalEntity::Name}, 10,
                                        auxiliaryFromEntityName(fields::LegalEntity::Name, C::LegalEntityId));
  return rule;
}

BusinessRule& UCL_CLIENT_007_AutoAuxiliaryFromLastName() {
  static BusinessRule rule = ruleRecord(ENTITIES::PHYSICAL_ENTITY.endpoint, {fields::PhysicalEntity::LastName}, 10,
                                        auxiliaryFromEntityName(fields::PhysicalEntity::LastName, C::PhysicalEntityId));
  return rule;
}

}  // namespace vorlane::rules
