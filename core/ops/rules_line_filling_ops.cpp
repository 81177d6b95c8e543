// Operations of the line-filling helpers that screens use: the tests that enable adding a
// contract's lines or its device park to a quotation or an invoice, and whether a quotation
// has lines (the salesperson and technician fills are offered only then).
#include "core_runtime_access.hpp"
#include "vorlane/rules/line_filling.hpp"

namespace vorlane::api {
namespace rules_line_filling_ops {
namespace {

// A record argument; anything else reads as an empty record.
Json recordOrEmpty(const Json& args, std::size_t index) {
  const Json& value = optionalArg(args, index);
  return value.is_object() ? value : Json::object();
}

using RecordTest = bool (*)(const Record&);

template <RecordTest test>
Result<Json> recordTest(Session&, const Json& args) {
  return Json(test(recordOrEmpty(args, 0)));
}

const OpRegistrar registrar{
    {"canAddContractLines", "(quotation: EntityRecord) => boolean",
     recordTest<&rules::canAddContractLines>},
    {"canAddDeviceParc", "(quotation: EntityRecord) => boolean",
     recordTest<&rules::canAddDeviceParc>},
    {"canAddContractLinesToInvoice", "(invoice: EntityRecord) => boolean",
     recordTest<&rules::canAddContractLinesToInvoice>},
    {"canAddDeviceParcToInvoice", "(invoice: EntityRecord) => boolean",
     recordTest<&rules::canAddDeviceParcToInvoice>},
    // (quotation id): over the quotation line store.
    {"quotationHasLines", "(quotationId: string) => boolean",
     [](Session& s, const Json& args) -> Result<Json> {
       auto id = textOf(optionalArg(args, 0));
       engine::RuleContext context(coreRuntime(s).engine());
       return Json(id && rules::quotationHasLines(context.getStore("quotationLine"), *id));
     }},
};

}  // namespace
}  // namespace rules_line_filling_ops
}  // namespace vorlane::api
