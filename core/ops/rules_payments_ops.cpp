// Operations of the payment helpers the deposit sheet uses to show the total of a selection.
#include "vorlane/api/ops.hpp"
#include "vorlane/rules/banks.hpp"

namespace vorlane::api {
namespace {

const OpRegistrar registrar{
    // (payment receipts): anything but a record in the list is left out.
    {"computeBankDepositTotals",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& list = optionalArg(args, 0);
       std::vector<Record> receipts;
       if (list.is_array())
         for (const auto& r : list)
           if (r.is_object()) receipts.push_back(r);
       return rules::computeBankDepositTotals(receipts);
     }},
};

}  // namespace
}  // namespace vorlane::api
