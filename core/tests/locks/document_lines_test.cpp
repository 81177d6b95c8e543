// The four line machines: one table per machine, over line stores holding a composite line
// "o" and a grouping line "g" under it.
#include "vorlane/locks/document_lines.hpp"

#include <gtest/gtest.h>

#include "locks/lock_fixture.hpp"

namespace vorlane::locks {
namespace {

using namespace testing;

// check translates each returned reasonKey to French and compares it with these texts, so
// rewording the French catalogue breaks the tables until the text here follows.
constexpr const char* kPosition = "Ordre des lignes : déplacez la ligne par glisser-déposer";
constexpr const char* kOuvragePrices = "Prix d'un ouvrage : calculés depuis ses composants";
constexpr const char* kComponentDiscount = "Composant d'un ouvrage : la remise est celle de l'ouvrage";
constexpr const char* kGrouped = "Ligne groupée : la facturation se décide sur la ligne parente";
constexpr const char* kEco = "Éco-participation reprise du barème de l'article choisi";
constexpr const char* kCommentField = "Ligne commentaire : champ réservé aux lignes chiffrées";
constexpr const char* kSubtotalField = "Sous-total : réservé aux lignes commentaire";
constexpr const char* kLink = "Rattachement posé par les commandes d'ajout de contrat ou de parc";
constexpr const char* kSubtotalAmount = "Montant d'un sous-total : somme des lignes qu'il regroupe";

// Several locks can share one reason key: kCalculatedKey goes with both prix-calcules and
// montant-ligne-chiffree-calcule. The tables therefore compare lockId as well, which tells the two
// apart.
constexpr const char* kSystemKey = "locks.common.champSysteme";
constexpr const char* kCalculatedKey = "locks.common.champCalcule";
constexpr const char* kCommentKey = "locks.common.champsReservesAuxLignesValorisees";
constexpr const char* kComponentKey = "locks.common.remiseRepriseDeOuvrage";
constexpr const char* kOuvrageKey = "locks.common.prixOuvrageCalcules";

// GoogleTest builds a new fixture for each test, so a test may change its stores or context
// without touching the next. LockFixture's constructor runs first and has declared these four
// endpoints by the time the body loads them. The leading :: on ::testing::Test is needed because a
// plain testing inside vorlane::locks names the lock test namespace.
struct DocumentLineLocksTest : ::testing::Test, LockFixture {
  DocumentLineLocksTest() {
    // The same two ids go into all four stores, so one child record with ParentId "o" or "g"
    // serves every table, whichever endpoint it is resolved against.
    for (const char* endpoint : {"appointmentLine", "quotationLine", "invoiceLine", "deliveryNoteLine"})
      load(endpoint, R"([{"Id":"o","Type":"O"},{"Id":"g","Type":"P","ParentId":"o"}])");
  }
};

// Line "n" is in no store: it is the record being asked about, and the stores only supply its
// ancestors. Without a ParentId there is nothing to look up.
const char* kPiece = R"({"Id":"n","Type":"P"})";
const char* kComment = R"({"Id":"n","Type":"C"})";
const char* kComposite = R"({"Id":"o","Type":"O"})";
const char* kUnderComposite = R"({"Id":"n","Type":"P","ParentId":"o"})";
// Its parent "g" is a plain piece line, and the composite "o" comes one step further up. This
// record separates the machines that look at the direct parent from the one that walks on to the
// nearest composite.
const char* kTwoLevelsDown = R"({"Id":"n","Type":"P","ParentId":"g"})";
// No store holds "elsewhere", so a lock that needs the parent can answer neither yes nor no.
const char* kUnderMissing = R"({"Id":"n","Type":"P","ParentId":"elsewhere"})";

// Each row is resolved alone, with its own record and context, so the row order has no effect. An
// empty label only shortens the failure trace, which still names the entity and the target.
TEST_F(DocumentLineLocksTest, AppointmentLine) {
  // Pins the number of field locks: adding or removing one fails here, a reminder to update the
  // rows below.
  EXPECT_EQ(MAE_APPOINTMENT_LINE.fieldLocks.size(), 11u);
  // TotalAmount is locked on a priced line, yet open on a comment line. Discount is locked under
  // "o" and open under "g", so here the direct parent decides; the invoicing fields are locked
  // under "g" although it is a piece line. With an unknown parent the discount is refused as
  // NOT_LOADED_HERE, while lockId still names the component lock that could not decide. The payers
  // column goes through .data() into a const char*, so the constant's text must end in a null
  // character.
  check("appointmentLine",
        {
            {"a new piece line", kPiece, true, "Type", RO, kSystemKey, "type-fige", kSystem},
            {"", kPiece, true, "Position", RO, "locks.common.positionParGlisserDeposer", "position-par-glisser-deposer", kPosition},
            {"", kPiece, true, "UnitNetPrice", RO, kCalculatedKey, "prix-calcules", kCalculated},
            {"", kPiece, true, "EcoParticipationAmount", RO, "locks.common.ecoParticipationRepriseDeArticle",
             "eco-participation-reprise-de-l-article", kEco},
            {"", kPiece, true, "TotalAmount", RO, kCalculatedKey, "montant-ligne-chiffree-calcule", kCalculated},
            {"", kPiece, true, "ArticleId", MOD, "", "", ""},
            {"", kPiece, true, "Quantity", MOD, "", "", ""},
            {"", kPiece, true, "UnitSalePrice", MOD, "", "", ""},
            {"", kPiece, true, "Discount", MOD, "", "", ""},
            {"", kPiece, true, "VatId", MOD, "", "", ""},
            {"", kPiece, true, "Invoice", MOD, "", "", ""},
            {"a comment line keeps its amount", kComment, false, "TotalAmount", MOD, "", "", ""},
            {"", kComment, false, "UnitSalePrice", RO, kCommentKey, "champs-reserves-aux-lignes-valorisees", kCommentField},
            {"", kComment, false, "AnalyticId", RO, kCommentKey, "champs-reserves-aux-lignes-valorisees", kCommentField},
            {"a composite", kComposite, false, "CostPrice", RO, kOuvrageKey, "prix-ouvrage-calcules", kOuvragePrices},
            {"", kComposite, false, "Quantity", MOD, "", "", ""},
            {"direct component", kUnderComposite, false, "Discount", RO, kComponentKey, "remise-reprise-de-l-ouvrage",
             kComponentDiscount},
            {"two levels down", kTwoLevelsDown, false, "Discount", MOD, "", "", ""},
            {"grouped line", kTwoLevelsDown, false, "Invoice", RO, "locks.common.facturationPorteeParLigneParente",
             "facturation-portee-par-la-ligne-parente", kGrouped},
            {"", kTwoLevelsDown, false, "UnderGuarantee", RO, "locks.common.facturationPorteeParLigneParente",
             "facturation-portee-par-la-ligne-parente", kGrouped},
            {"", kTwoLevelsDown, false, "IgnoreForAnalysis", RO, "locks.common.facturationPorteeParLigneParente",
             "facturation-portee-par-la-ligne-parente", kGrouped},
            {"the payers column", kTwoLevelsDown, false, APPOINTMENT_LINE_PAYERS_FIELD.data(), RO,
             "locks.common.facturationPorteeParLigneParente", "facturation-portee-par-la-ligne-parente", kGrouped},
            {"", kPiece, false, "Payers", MOD, "", "", ""},
            {"parent not loaded", kUnderMissing, false, "Discount", RO, "NOT_LOADED_HERE", "remise-reprise-de-l-ouvrage",
             kNotLoaded},
            {"", kPiece, false, "CollectiveContractArticleId", RO, "locks.common.rattachementPoseParCommande",
             "rattachements-poses-par-commande", kLink},
            {"", kPiece, false, "OriginLine", RO, kSystemKey, "tracabilite-systeme", kSystem},
            {"", kPiece, false, "Label", MOD, "", "", ""},
        });
}

// Unlike the other three line machines, the discount lock here looks past grouping lines: from "n"
// it goes to "g", then to "o", finds type O and refuses.
TEST_F(DocumentLineLocksTest, QuotationLine) {
  EXPECT_EQ(MAE_QUOTATION_LINE.fieldLocks.size(), 11u);
  // Amount has three outcomes: computed on a piece line, computed as a subtotal on a comment with
  // SubTotal true, and open on a plain comment. Where two locks could refuse, the rows pin which
  // one speaks: a comment under "o" gets the component reason for Discount, not the comment
  // reason. CostPrice on a comment shows the other side: the composite lock does not apply, which
  // leaves the comment lock to refuse.
  check("quotationLine",
        {
            {"", kPiece, true, "Type", RO, kSystemKey, "type-fige", kSystem},
            {"", kPiece, true, "NetPrice", RO, kCalculatedKey, "prix-calcules", kCalculated},
            {"", kPiece, true, "TotalMarginRate", RO, kCalculatedKey, "prix-calcules", kCalculated},
            {"", kPiece, true, "Amount", RO, kCalculatedKey, "montant-ligne-chiffree-calcule", kCalculated},
            {"", kPiece, true, "SalePrice", MOD, "", "", ""},
            {"a priced line has no subtotal", kPiece, true, "SubTotal", RO, "locks.common.sousTotalReserveAuxCommentaires",
             "sous-total-reserve-aux-commentaires", kSubtotalField},
            {"subtotal line", R"({"Type":"C","SubTotal":true})", false, "Amount", RO,
             "locks.quotationLine.montantSousTotalCalcule", "montant-sous-total-calcule", kSubtotalAmount},
            {"plain comment", kComment, false, "Amount", MOD, "", "", ""},
            {"", kComment, false, "SubTotal", MOD, "", "", ""},
            {"", kComment, false, "NoTotal", RO, kCommentKey, "champs-reserves-aux-lignes-valorisees", kCommentField},
            {"the composite lock answers no for a comment", kComment, false, "CostPrice", RO, kCommentKey,
             "champs-reserves-aux-lignes-valorisees", kCommentField},
            {"", kComposite, false, "LabourTime", RO, kOuvrageKey, "prix-ouvrage-calcules", kOuvragePrices},
            {"", kComposite, false, "MarkUpRate", RO, kOuvrageKey, "prix-ouvrage-calcules", kOuvragePrices},
            {"two levels under the composite", kTwoLevelsDown, false, "Discount", RO, kComponentKey,
             "remise-reprise-de-l-ouvrage", kComponentDiscount},
            {"component discount before the comment reason", R"({"Type":"C","ParentId":"o"})", false, "Discount", RO,
             kComponentKey, "remise-reprise-de-l-ouvrage", kComponentDiscount},
            {"", kPiece, false, "DeviceId", RO, "locks.common.rattachementPoseParCommande",
             "rattachements-poses-par-commande", kLink},
        });
}

TEST_F(DocumentLineLocksTest, InvoiceLine) {
  EXPECT_EQ(MAE_INVOICE_LINE.fieldLocks.size(), 10u);
  // TotalAmount falls under prix-calcules even on a comment line, where the appointment table
  // leaves it open. Discount follows the direct parent: refused under "o", open under "g".
  // UpdateStocK is asked for with its final capital K, while the delivery note table asks for
  // UpdateStock and expects another lock id, so the two rows are not interchangeable.
  check("invoiceLine",
        {
            {"", kPiece, false, "UnitNetPrice", RO, kCalculatedKey, "prix-calcules", kCalculated},
            {"comment line amount stays computed", kComment, false, "TotalAmount", RO, kCalculatedKey, "prix-calcules",
             kCalculated},
            {"", kPiece, false, "DisplaySubTotal", RO, "locks.common.sousTotalReserveAuxCommentaires",
             "sous-total-reserve-aux-commentaires", kSubtotalField},
            {"", kPiece, false, "DisplaySubTotalIncludingTax", RO, "locks.common.sousTotalReserveAuxCommentaires",
             "sous-total-reserve-aux-commentaires", kSubtotalField},
            {"", kComment, false, "DisplaySubTotal", MOD, "", "", ""},
            {"", kComment, false, "InvoicedPercentage", RO, kCommentKey, "champs-reserves-aux-lignes-valorisees",
             kCommentField},
            {"", kPiece, false, "UpdateStocK", RO, kSystemKey, "tracabilite-systeme", kSystem},
            {"", kPiece, false, "QuotationId", RO, kSystemKey, "tracabilite-systeme", kSystem},
            {"", kUnderComposite, false, "Discount", RO, kComponentKey, "remise-reprise-de-l-ouvrage", kComponentDiscount},
            {"only the direct parent counts", kTwoLevelsDown, false, "Discount", MOD, "", "", ""},
            {"", kComposite, false, "UnitSalePrice", RO, kOuvrageKey, "prix-ouvrage-calcules", kOuvragePrices},
            {"no grouped-line lock here", kTwoLevelsDown, false, "Quantity", MOD, "", "", ""},
        });
}

TEST_F(DocumentLineLocksTest, DeliveryNoteLine) {
  EXPECT_EQ(MAE_DELIVERY_NOTE_LINE.fieldLocks.size(), 8u);
  // Level takes the lock that Position has on the appointment line. TechnicianId shows the comment
  // lock from both sides: refused on a comment, open on a piece line.
  check("deliveryNoteLine",
        {
            {"", kPiece, false, "Level", RO, "locks.common.positionParGlisserDeposer", "position-par-glisser-deposer",
             kPosition},
            {"comment line amount stays computed", kComment, false, "TotalAmount", RO, kCalculatedKey, "prix-calcules",
             kCalculated},
            {"", kPiece, false, "Commission", RO, kCalculatedKey, "prix-calcules", kCalculated},
            {"", kPiece, false, "UpdateStock", RO, kSystemKey, "stock-mouvemente-systeme", kSystem},
            {"", kComment, false, "TechnicianId", RO, kCommentKey, "champs-reserves-aux-lignes-valorisees",
             kCommentField},
            {"", kPiece, false, "TechnicianId", MOD, "", "", ""},
            {"", kUnderComposite, false, "Discount", RO, kComponentKey, "remise-reprise-de-l-ouvrage", kComponentDiscount},
            {"", kTwoLevelsDown, false, "Discount", MOD, "", "", ""},
        });
}

// Swaps the store lookup for one that finds nothing, which covers a missing store as opposed to a
// store without the parent row. It calls resolveFieldAccess itself because the fixture's resolve
// would build a new context and lose the override.
TEST_F(DocumentLineLocksTest, MissingLineStoreLeavesAComponentDiscountUnknown) {
  MaeContext ctx = context(false);
  ctx.getStore = [](std::string_view) -> const store::EntityStore* { return nullptr; };
  const Record line = json(kUnderComposite);
  const AccessResult r = resolveFieldAccess("invoiceLine", "Discount", &line, &ctx);
  EXPECT_EQ(r.reasonKey, "NOT_LOADED_HERE");
  // A line with no ParentId cannot be a component, so its discount stays open even with no store
  // to ask.
  const Record top = json(kPiece);
  EXPECT_EQ(resolveFieldAccess("invoiceLine", "Discount", &top, &ctx).level, AccessLevel::Modify);
}

// resolveTableCells returns one flat list, row after row: the cell of row r and column c is at r *
// columns.size() + c. With four columns, cells[6] is row 1, column 2, the Amount of the subtotal
// line.
TEST_F(DocumentLineLocksTest, OneCallResolvesATablePage) {
  const std::vector<std::string_view> columns{"Type", "Discount", "Amount", "SalePrice"};
  const Record piece = json(kPiece), sub = json(R"({"Type":"C","SubTotal":true})"), deep = json(kTwoLevelsDown);
  // Each row carries its own new-record flag next to a pointer to its record, so the records must
  // outlive the call.
  const std::vector<AccessRow> rows{{&piece, true}, {&sub, false}, {&deep, false}};
  const auto cells = resolveTableCells(maeRegistry(), "quotationLine", rows, columns, context(false));
  // Stops the test on a wrong count, since the loop below uses cells.size() as its bound while
  // indexing the twelve expected entries.
  ASSERT_EQ(cells.size(), 12u);
  // An empty id stands for an open cell. The last row is the line under "g": its discount is
  // locked through "o" two levels up, yet its SalePrice stays open.
  const char* expected[] = {"type-fige", "",                            "montant-ligne-chiffree-calcule", "",
                            "type-fige", "champs-reserves-aux-lignes-valorisees", "montant-sous-total-calcule",
                            "champs-reserves-aux-lignes-valorisees",
                            "type-fige", "remise-reprise-de-l-ouvrage", "montant-ligne-chiffree-calcule", ""};
  for (std::size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(cells[i].lockId, expected[i]) << i;

  // A row whose "update" is refused takes that verdict in every cell.
  const Record frozen = json(R"({"Id":"i","Send":true})");
  // The same record twice, saved and then new, under one context(false): the flag in the row
  // decides, not the one in the context. With two columns, cells 0 and 1 are the saved invoice and
  // cells 2 and 3 the new one.
  const std::vector<AccessRow> invoices{{&frozen, false}, {&frozen, true}};
  const std::vector<std::string_view> invoiceColumns{"Name", "PaidAmount"};
  const auto invoiceCells = resolveTableCells(maeRegistry(), "invoice", invoices, invoiceColumns, context(false));
  EXPECT_EQ(invoiceCells[0].lockId, "facture-figee");
  EXPECT_EQ(invoiceCells[1].lockId, "facture-figee");
  EXPECT_EQ(invoiceCells[2].level, AccessLevel::Modify);  // a new invoice is not frozen
  // Once the update is allowed, PaidAmount falls back to its own field lock, which holds on a new
  // invoice too.
  EXPECT_EQ(invoiceCells[3].lockId, "regle-par-les-encaissements");
}

}  // namespace
}  // namespace vorlane::locks
