// Operations of the client area's helpers that screens use: the eligibility tests of its
// commands, the auxiliary and plain-text composers, the agency resolution and the address
// lookups over the session's stores.
#include "core_runtime_access.hpp"
#include "vorlane/model/text.hpp"
#include "vorlane/rules/addresses.hpp"
#include "vorlane/rules/agencies.hpp"
#include "vorlane/rules/clients.hpp"

namespace vorlane::api {
namespace rules_clients_ops {
namespace {

const Json& recordArg(const Json& args, std::size_t index) {
  // Stricter than a lookup with a fallback: anything but a record stops the operation before its
  // rule runs. The message counts from 1, so index 0 is reported as "argument 1". The result
  // refers to the argument itself and is valid only as long as args.
  const Json& value = arg(args, index);
  if (!value.is_object()) throw ArgumentError{"argument " + std::to_string(index + 1) + " must be a record"};
  return value;
}

std::string textArg(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  // Null is settled first, as an empty text, because these parameters may be null in the
  // signatures. Any other value is left to stringArg, so a wrong type isn't quietly taken for an
  // empty text here.
  if (value.is_null()) return {};
  return stringArg(args, index);
}

// A missing id is answered as null; an id that is present is passed on unchanged, even if it is an
// empty text.
Json idAnswer(const std::optional<std::string>& id) { return id ? Json(*id) : Json(nullptr); }

// {prefix, maxLength, purge}; a member of the wrong type keeps its default.
rules::AuxiliaryOptions auxiliaryOptionsArg(const Json& options) {
  rules::AuxiliaryOptions out;
  if (auto prefix = textOf(member(options, "prefix"))) out.prefix = std::string(*prefix);
  // The test for a positive length comes before the cast, since the unsigned target can't hold a
  // negative number. A length of 8.7 becomes 8, while 0 and -3 leave the default in place.
  if (auto length = numberOf(member(options, "maxLength")); length && *length > 0)
    out.maxLength = static_cast<std::size_t>(std::floor(*length));
  // Unlike the two members above, purge is assigned in every case: it is true for the boolean true
  // only, and absent, 1 or "true" all give false.
  const Value& purge = member(options, "purge");
  out.purge = purge.is_boolean() && purge.get<bool>();
  return out;
}

engine::RuleContext contextOf(Session& s) { return engine::RuleContext(coreRuntime(s).engine()); }

const OpRegistrar registrar{
    {"buildAuxiliary",
     "(source: string | null, "
     "options?: { prefix?: string; maxLength?: number; purge?: boolean } | null) => string",
     [](Session& s, const Json& args) -> Result<Json> {
       // Null and {} differ: null takes the options from the session's settings, while an object,
       // even an empty one, replaces them as a whole. With {prefix: "C"} the length is the default
       // of AuxiliaryOptions, not the one from the settings. Any other type is refused before the
       // settings are read.
       const Json& options = optionalArg(args, 1);
       if (!options.is_null() && !options.is_object()) throw ArgumentError{"argument 2 must be an options object"};
       const rules::AuxiliaryOptions chosen = options.is_null() ? rules::auxiliaryOptionsFromSettings(contextOf(s))
                                                                : auxiliaryOptionsArg(options);
       return Json(rules::buildAuxiliary(textArg(args, 0), chosen));
     }},
    {"stripHtml", "(html: string | null) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(rules::stripHtml(textArg(args, 0))); }},
    {"canCreateCallFromClient", "(client: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       // This test sees only the record passed in, without the session, so it is as current as the
       // caller's copy of the client.
       return Json(rules::canCreateCallFromClient(recordArg(args, 0)));
     }},
    {"canCreateAgencyFromSource", "(agency: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canCreateAgencyFromSource(recordArg(args, 0)));
     }},
    {"agencyCopyName", "(agency: EntityRecord) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(rules::agencyCopyName(recordArg(args, 0))); }},
    {"canCreateAppointmentFromCall", "(call: EntityRecord) => boolean",
     [](Session&, const Json& args) -> Result<Json> {
       return Json(rules::canCreateAppointmentFromCall(recordArg(args, 0)));
     }},
    {"allowedAgencyIds", "() => string[]",
     [](Session& s, const Json&) -> Result<Json> { return Json(rules::allowedAgencyIds(contextOf(s))); }},
    {"isMultiAgency", "() => boolean",
     [](Session& s, const Json&) -> Result<Json> { return Json(rules::isMultiAgency(contextOf(s))); }},
    {"resolveDefaultAgencyId", "() => string | null",
     [](Session& s, const Json&) -> Result<Json> { return idAnswer(rules::resolveDefaultAgencyId(contextOf(s))); }},
    {"resolveAgencyForNewSalesDocument", "(client: EntityRecord) => string | null",
     [](Session& s, const Json& args) -> Result<Json> {
       // The record must be given, but the rule may still find no agency, which is answered as
       // null and not as an error.
       return idAnswer(rules::resolveAgencyForNewSalesDocument(recordArg(args, 0), contextOf(s)));
     }},
    {"findClientAddressIdByType", "(clientId: string | null, type: string | null) => string | null",
     [](Session& s, const Json& args) -> Result<Json> {
       // A null client id or type reaches the rule as an empty text, so it gets no sign of which
       // of the two it was.
       return idAnswer(rules::findClientAddressIdByType(contextOf(s), textArg(args, 0), textArg(args, 1)));
     }},
    {"siteAddressId", "(siteId: string | null) => string | null",
     [](Session& s, const Json& args) -> Result<Json> {
       return idAnswer(rules::siteAddressId(contextOf(s), textArg(args, 0)));
     }},
    {"findAddressOccupants", "(address: EntityRecord) => string[]",
     [](Session& s, const Json& args) -> Result<Json> {
       // Takes the address as a record and not as an id, so the fields compared are the caller's;
       // the context gives the rule access to the session's data.
       return Json(rules::findAddressOccupants(recordArg(args, 0), contextOf(s)));
     }},
};

}  // namespace
}  // namespace rules_clients_ops
}  // namespace vorlane::api
