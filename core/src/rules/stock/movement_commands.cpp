// Movement commands: one movement per staged article, the entry mirroring a transfer exit,
// and a purchase movement's price carried to its article. None of them writes a stock
// quantity: stock levels are read back from the server with the saved movements.
#include <string>
#include <vector>

#include "stock_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/stock.hpp"

namespace vorlane::rules {

using namespace stock;

namespace {

// Copied as references (refOrNull), while kModelValues are copied as plain values (orNull). A
// model field in neither list does not reach the created movements, so a new field that they
// should share has to be added to one of the two.
constexpr const char* kModelReferences[] = {
    "AgencyId",      "MovementTypeId", "TechnicianId", "VehicleId", "AnalyticId",  "DeliveryNoteId",
    "ArticleSupplierId", "SiteClientId", "AppointmentId", "InvoiceId", "QuotationId", "PurchaseId",
    "ConstructionSiteId", "DepotId"};
constexpr const char* kModelValues[] = {"Date", "Reserved", "IsReplacementFromUnderGuaranteeIntervention"};

// The type, technician, vehicle, depot and reservation are absent because they describe the
// receiving side of the transfer: rule 013 takes them from its parameters and from the entry's own
// type.
constexpr const char* kMirrorReferences[] = {
    "AgencyId",      "AnalyticId",     "ArticleId", "ArticleSupplierId", "ConstructionSiteId", "SiteClientId",
    "AppointmentId", "DeliveryNoteId", "SupplierOrderId", "QuotationId", "InvoiceId"};
// The amount is copied along with quantity and price, not computed again, so entry and exit carry
// the same figures.
constexpr const char* kMirrorValues[] = {"Quantity", "Date", "Designation", "Amount", "Price"};

// The direction is held by the movement's type, not by the movement. With no type, or one that is
// not found, the answer is false whatever direction is asked.
bool hasDirection(const RuleContext& ctx, const Record& movement, std::string_view direction) {
  store::RecordPtr type = find(ctx.getStore("movementType"), refOf(movement, "MovementTypeId"));
  return type && text(member(*type, "Direction")) == direction;
}

}  // namespace

// The caller passes in the newness and direction it has already worked out. Rule 013 tests both
// again from the stores and also needs the mirror type parameter, so a change to these conditions
// belongs in both places.
bool canCreateTransferMirror(const Record& movement, bool isNew, std::string_view direction) {
  return isNew && !refOf(movement, "MovementTypeId").empty() && direction == MOVEMENT_DIRECTIONS::OUT;
}

// Newness is part of this test but not of rule 014, which looks at the article and the direction;
// a caller that wants new movements only has to ask here first.
bool canApplyPurchasePriceToArticle(const Record& movement, bool isNew, std::string_view direction) {
  return isNew && !refOf(movement, "ArticleId").empty() && direction == MOVEMENT_DIRECTIONS::PURCHASE;
}

// The model is a template and is not itself created: each usable row yields a movement of its own,
// with the model's shared fields and the row's article and quantity.
BusinessRule& UCL_MOUVEMENT_012_MultiArticleMovementCreation() {
  static BusinessRule rule = makeRule(
      "movement", {command()}, 0,
      [](const Record& model, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        // Parameters that are no object, or have no rows, end as a value that is not an array, and
        // the command then answers with a count of 0.
        const Value& rows = params.is_object() ? member(params, "rows") : undefinedValue();
        store::StoreState movements = ctx.getStore("movement");
        store::StoreState articles = ctx.getStore("article");
        int created = 0;
        if (!rows.is_array() || !movements || !articles) return Record{{"_createdCount", created}};
        for (const Value& row : rows) {
          if (!row.is_object()) continue;
          store::RecordPtr article = find(articles, refOf(row, "ArticleId"));
          // A row whose article is not found is skipped and the others still go through: three
          // rows with one unknown article give a count of at most 2.
          if (!article) continue;
          // The price comes from the article, so a price on the model or on the row has no effect.
          const double price = num(member(*article, "PurchaseUnitPrice"));
          Record m = Value::object();
          for (const char* f : kModelValues) m[f] = orNull(member(model, f));
          for (const char* f : kModelReferences) m[f] = refOrNull(member(model, f));
          m["ArticleId"] = member(row, "ArticleId");
          // A missing quantity is stored as null, while the amount below is worked out from its
          // numeric reading.
          m["Quantity"] = orNull(member(row, "Quantity"));
          m["Price"] = price;
          m["Amount"] = calc::multiplyQuantity(price, numberOf(member(row, "Quantity")));
          // The record is moved into the store, so it must not be read after this line. A creation
          // that yields nothing is left out of the count and does not stop the loop.
          if (movements.createItemLocally(std::move(m), &txn)) ++created;
        }
        return Record{{"_createdCount", created}};
      },
      "create-multi-article-movements");
  return rule;
}

BusinessRule& UCL_MOUVEMENT_013_TransferMirrorCreation() {
  static BusinessRule rule = makeRule(
      "movement", {command()}, 0,
      [](const Record& exit, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        // Without the entry's type there is no telling what to create, so the command ends before
        // anything is written.
        const std::string mirrorTypeId = paramText(params, "transferMovementTypeId");
        store::StoreState movements = ctx.getStore("movement");
        store::StoreState types = ctx.getStore("movementType");
        if (mirrorTypeId.empty() || !movements || !types) return Value::object();
        if (!isNewIn(movements, exit) || !hasDirection(ctx, exit, MOVEMENT_DIRECTIONS::OUT))
          return Value::object();
        // The group id ties the two movements together. An exit that already has one keeps it, and
        // a new id is drawn only when it has none.
        std::string group = refOf(exit, "TransferGroupId");
        if (group.empty()) group = ctx.newRecordId();

        store::RecordPtr mirrorType = find(types, mirrorTypeId);
        // An absent parameter becomes an explicit null and does not fall back on the exit's value,
        // so the sending technician, vehicle or depot is not put on the entry.
        auto paramRef = [&](const char* name) {
          const std::string id = paramText(params, name);
          return id.empty() ? Value(nullptr) : Value(id);
        };
        Record m = Value::object();
        m["MovementTypeId"] = mirrorTypeId;
        // A mirror type that is not found reads as not reserved; the entry is still created with
        // the id that was given.
        m["Reserved"] = mirrorType && isTrue(member(*mirrorType, "Reserved"));
        m["TechnicianId"] = paramRef("transferTechnicianId");
        m["VehicleId"] = paramRef("transferVehicleId");
        m["DepotId"] = paramRef("transferDepotId");
        for (const char* f : kMirrorValues) m[f] = orNull(member(exit, f));
        for (const char* f : kMirrorReferences) m[f] = refOrNull(member(exit, f));
        m["TransferGroupId"] = group;
        auto created = movements.createItemLocally(std::move(m), &txn);
        if (!created) return Value::object();
        // The group id goes back as a change to the exit, and only once the entry exists: if the
        // creation yields nothing, the exit gets no group id from here.
        return Record{{"TransferGroupId", group}, {"_createdEntity", "movement"}, {"_createdId", *created}};
      },
      "create-transfer-mirror");
  return rule;
}

BusinessRule& UCL_MOUVEMENT_014_UpdateArticlePurchasePrice() {
  static BusinessRule rule = makeRule(
      "movement", {command()}, 0,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        const std::string articleId = refOf(r, "ArticleId");
        if (articleId.empty() || !hasDirection(ctx, r, MOVEMENT_DIRECTIONS::PURCHASE)) return Value::object();
        store::StoreState articles = ctx.getStore("article");
        // An article that is not found ends the command quietly, whereas the outcome of the write
        // itself is handed to requireWritten.
        if (!find(articles, articleId)) return Value::object();
        // Written as a user's edit would be, so that the article's own price chain follows.
        engine::requireWritten(
            articles.updateItemLocally(articleId,
                                       Record{{"PurchaseUnitPrice", calc::roundMoney(num(member(r, "Price")))},
                                              {"PurchasePriceDate", dates::todayIso(ctx.clock())}},
                                       &txn),
            "the article's purchase price");
        // The movement itself is unchanged; the command's whole effect is on the article.
        return Value::object();
      },
      "apply-purchase-price-to-article");
  return rule;
}

}  // namespace vorlane::rules
