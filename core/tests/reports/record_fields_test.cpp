// Several members of a record read in one walk: the members asked for, in the order asked,
// whatever their order in the record, and the amounts and texts read from them as the reports
// read them one at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "reports/record_fields.hpp"
#include "vorlane/reports/frame.hpp"

namespace vorlane::reports {
namespace {

// Longer than any name the model keeps a copy of: such a name owns its text in every record.
const std::string LONG_NAME(60, 'L');

TEST(RecordFields, ReadsTheAskedMembersInTheirOrder) {
  static const RecordFields<4> fields({"TotalAmount", "Type", "DeviceId", LONG_NAME});
  struct Case {
    const char* what;
    Value record;
    const char* expected;  // each asked member as text, "-" when absent
  };
  Value withLongName = Value{{"Type", "E"}, {"Id", "l1"}};
  setMember(withLongName, LONG_NAME, "long");
  const Case cases[] = {
      {"in another order than asked", Value{{"Id", "l1"}, {"Type", "P"}, {"TotalAmount", 12.5}}, "12.5|\"P\"|-|-"},
      {"none of them", Value{{"Id", "l1"}, {"Label", "x"}}, "-|-|-|-"},
      {"an empty record", Value::object(), "-|-|-|-"},
      {"not an object", Value::array({1, 2}), "-|-|-|-"},
      {"a name without a kept copy, by its characters", withLongName, "-|\"E\"|-|\"long\""},
      {"a null member is found", Value{{"DeviceId", nullptr}, {"TotalAmount", "3"}}, "\"3\"|-|null|-"},
  };
  for (const Case& c : cases) {
    std::string got;
    for (const Value* v : fields.read(c.record)) got += (got.empty() ? "" : "|") + (v ? toJsonText(*v) : std::string("-"));
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(RecordFields, AmountsAndTextsReadAsOneAtATime) {
  const Value record{{"A", 2.5}, {"B", "text"}, {"C", std::numeric_limits<double>::infinity()}, {"D", nullptr}, {"E", 7}};
  static const RecordFields<6> fields({"A", "B", "C", "D", "E", "Absent"});
  const auto found = fields.read(record);
  const char* names[] = {"A", "B", "C", "D", "E", "Absent"};
  for (std::size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(amountIn(found[i]), amountOf(record, names[i])) << names[i];
    EXPECT_EQ(textIn(found[i]), textOf(member(record, names[i])).value_or(std::string_view())) << names[i];
  }
}

}  // namespace
}  // namespace vorlane::reports
