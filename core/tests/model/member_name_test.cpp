/*
 * Checks that records naming the same member point at one copy of its characters, whether they
 * were parsed, built or copied, and that a name still reads and compares as its text. Sharing is
 * tested by comparing character addresses, content by comparing with strings. Names too long to be
 * kept own their characters, so for them only the text is compared.
 */
#include "vorlane/model/member_name.hpp"
#include "vorlane/model/value.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

namespace vorlane {
namespace {

using members::MemberName;

const char* nameData(const Value& record, std::size_t position) {
  return record.get_ref<const Value::object_t&>().begin()[static_cast<std::ptrdiff_t>(position)].first.data();
}

TEST(MemberName, RecordsShareOneCopyOfEachName) {
  Value read = *parseJson(R"([{"CreationDate":1,"InvoiceLineId":"a"},{"InvoiceLineId":"b","CreationDate":2}])");
  Value made = Value::object();
  setMember(made, "CreationDate", 3);
  const Value copy = read;

  // The two parsed records hold their names in opposite orders, so position 0 of one is matched
  // with position 1 of the other.
  EXPECT_EQ(nameData(read[0], 0), nameData(read[1], 1));
  EXPECT_EQ(nameData(read[0], 1), nameData(read[1], 0));
  EXPECT_EQ(nameData(read[0], 0), nameData(made, 0));
  EXPECT_EQ(nameData(copy[1], 0), nameData(read[1], 0));
  EXPECT_EQ(toJsonText(copy), R"([{"CreationDate":1,"InvoiceLineId":"a"},{"InvoiceLineId":"b","CreationDate":2}])");
  EXPECT_EQ(member(copy[1], "CreationDate"), 2);
}

TEST(MemberName, ReadsAndComparesAsItsText) {
  const std::string longText(200, 'x');  // past what is kept: owned by each name
  const std::vector<std::string> texts = {"", "Id", "ModificationDate", "Ü\"escaped\"", longText};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 20));
    MemberName name(text);
    // The copy has to come before the move, which leaves `name` empty.
    MemberName copied(name);
    const MemberName moved(std::move(name));
    EXPECT_EQ(copied, moved);
    EXPECT_EQ(copied, text);
    EXPECT_EQ(text, moved);
    EXPECT_EQ(static_cast<const std::string&>(moved), text);
    EXPECT_EQ(moved.size(), text.size());
    EXPECT_EQ(std::string("<") + moved + ">", "<" + text + ">");
    EXPECT_NE(moved, "Other");
    EXPECT_EQ(name, "");  // what a name leaves behind when moved from
  }
  MemberName a("Alpha"), b("Beta");
  EXPECT_LT(a, b);
  // Sixty a's sort before a single b: the order follows the characters, not the length.
  EXPECT_LT(MemberName(std::string(60, 'a')), MemberName("b"));
  std::map<std::string, int> byText{{std::string(MemberName("Key")), 1}};
  EXPECT_EQ(byText.at(MemberName("Key")), 1);

  // An owned name outlives the one it was copied from and equals the kept name of its text.
  Value record = Value::object();
  {
    Value source = Value::object();
    setMember(source, longText, 1);
    record = source;
  }
  EXPECT_EQ(toJsonText(record), "{\"" + longText + "\":1}");
  EXPECT_TRUE(hasMember(record, longText));
}

TEST(MemberName, ThreadsMakingTheSameNamesGetOneCopy) {
  constexpr int kThreads = 8, kNames = 300;
  // Sized before any thread starts, and each thread appends only to its own inner list, so no lock
  // is needed; the lists are read after the joins.
  std::vector<std::vector<const char*>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < kNames; ++i) {
        const MemberName name("ThreadedName" + std::to_string(i));
        // The name dies at the end of each pass, so the pointer is only compared later, never read
        // through.
        seen[t].push_back(name.data());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t], seen[0]);
  // Names made after the threads have ended must still get the same addresses, so a kept copy has
  // to outlast the names that used it.
  for (int i = 0; i < kNames; ++i) EXPECT_EQ(MemberName("ThreadedName" + std::to_string(i)).data(), seen[0][i]);
}

}  // namespace
}  // namespace vorlane
