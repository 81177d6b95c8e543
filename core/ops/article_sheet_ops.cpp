// Operations of the article sheet: what an edit of an account input does, and the label of
// its first VAT-inclusive price.
#include "vorlane/api/ops.hpp"
#include "vorlane/services/article_accounts.hpp"

namespace vorlane::api {
namespace article_sheet_ops {
namespace {

const OpRegistrar registrar{
    {"planArticleAccountChange",
     "(rows: readonly EntityRecord[] | null, createdIds: readonly string[] | null, articleId: string | null, "
     "vatId: unknown, accountType: string, text?: string | null) => ArticleAccountChange",
     [](Session&, const Json& args) -> Result<Json> {
       const Json& rows = optionalArg(args, 0);
       // Null or absent rows are accepted and become an empty list; any other type that is not an
       // array is refused. The message counts arguments from one, so index 0 is reported as
       // argument 1.
       if (!rows.is_null() && !rows.is_array()) throw ArgumentError{"argument 1 must be a list of records"};
       std::vector<Value> records;
       if (rows.is_array()) records.assign(rows.begin(), rows.end());
       std::vector<std::string> created;
       const Json& ids = optionalArg(args, 1);
       // More lenient than the rows: anything but an array means that no ids were created, without
       // an error.
       if (ids.is_array())
         for (const auto& id : ids) created.push_back(toText(id));
       const Json& text = optionalArg(args, 5);
       // The article id and the VAT id go on as raw values, null included. A text that is missing
       // or not a string becomes the empty string.
       const auto change = services::planArticleAccountChange(records, created, optionalArg(args, 2), optionalArg(args, 3),
                                                              stringArg(args, 4),
                                                              text.is_string() ? text.get<std::string>() : "");
       Json out = Json{{"kind", std::string(services::accountChangeKindName(change.kind))}};
       // Only what the plan filled in is answered: with an empty id and no values object, the
       // caller gets the kind alone.
       if (!change.id.empty()) out["id"] = change.id;
       if (change.values.is_object()) out["values"] = change.values;
       return out;
     }},
    {"articleTtcLabel", "(vat?: unknown) => string",
     [](Session&, const Json& args) -> Result<Json> { return Json(services::articleTtcLabel(optionalArg(args, 0))); }},
};

}  // namespace
}  // namespace article_sheet_ops
}  // namespace vorlane::api
