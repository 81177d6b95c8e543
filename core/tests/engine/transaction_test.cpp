// The transaction's log searched backwards: the newest entry of a type for one field, before a
// position, whether entries were logged before the first search or between two searches.
#include <gtest/gtest.h>

#include "vorlane/engine/transaction.hpp"

namespace vorlane::engine {
namespace {

RuleLogEntry logged(LogType type, const char* itemId, const char* field, double newValue) {
  RuleLogEntry e;
  e.type = type;
  e.entity = "line";
  e.itemId = itemId;
  e.field = field;
  e.newValue = newValue;
  return e;
}

struct Search {
  const char* what;
  LogType type;
  const char* itemId;
  const char* field;
  std::size_t before;
  std::ptrdiff_t position;  // -1: nothing found
};

void expectSearches(const TransactionContext& txn, const std::vector<Search>& searches) {
  for (const Search& s : searches) {
    std::size_t index = 12345;
    const RuleLogEntry* found = txn.findLatest(s.type, "line", s.itemId, s.field, s.before, &index);
    if (s.position < 0) {
      EXPECT_EQ(found, nullptr) << s.what;
      EXPECT_EQ(index, 12345u) << s.what;
      continue;
    }
    ASSERT_NE(found, nullptr) << s.what;
    EXPECT_EQ(index, static_cast<std::size_t>(s.position)) << s.what;
    EXPECT_EQ(found, &txn.logs()[index]) << s.what;
  }
}

TEST(TransactionLogTest, FindsTheNewestEntryBeforeAPositionWhenLoggedBeforeAndAfterEarlierSearches) {
  TransactionContext txn("t1", nullptr, nullptr);
  constexpr auto npos = TransactionContext::npos;
  // A search before anything is logged finds nothing and must not hide later entries.
  expectSearches(txn, {{"empty log", LogType::Update, "l1", "Price", npos, -1}});

  txn.log(logged(LogType::Update, "l1", "Price", 1));     // 0
  txn.log(logged(LogType::RuleEnd, "l1", "Price", 2));    // 1
  txn.log(logged(LogType::Update, "l2", "Price", 3));     // 2
  txn.log(logged(LogType::Update, "l1", "Price", 4));     // 3
  expectSearches(txn, {
                          {"newest of two", LogType::Update, "l1", "Price", npos, 3},
                          {"before the newest", LogType::Update, "l1", "Price", 3, 0},
                          {"before the first", LogType::Update, "l1", "Price", 0, -1},
                          {"another type, same field", LogType::RuleEnd, "l1", "Price", npos, 1},
                          {"another line", LogType::Update, "l2", "Price", npos, 2},
                          {"another field", LogType::Update, "l1", "Quantity", npos, -1},
                      });

  // Logged after the searches above: found as well, and newer than what was found before.
  txn.log(logged(LogType::Update, "l1", "Quantity", 5));  // 4
  txn.log(logged(LogType::Update, "l1", "Price", 6));     // 5
  expectSearches(txn, {
                          {"logged after a search", LogType::Update, "l1", "Quantity", npos, 4},
                          {"newest after more were logged", LogType::Update, "l1", "Price", npos, 5},
                          {"bounded below the later ones", LogType::Update, "l1", "Price", 4, 3},
                          {"bound past the end", LogType::Update, "l1", "Price", 99, 5},
                      });
  EXPECT_EQ(txn.findLatest(LogType::Update, "line", "l1", "Price")->newValue, 6);
  ASSERT_EQ(txn.logs().size(), 6u);
}

}  // namespace
}  // namespace vorlane::engine
