// The text helpers of the rules: plain text of rich text, the accounting auxiliary built
// from a name, and the page's trimming.
#include "vorlane/model/text.hpp"

#include "clients_fixture.hpp"

namespace vorlane::testing {
namespace {

// Feeds literal strings to the three text helpers and compares what comes back. No store or engine
// takes part, so each row stands alone and rows can be added or moved freely. Where a table is
// used, its source string is printed on a mismatch, which is how a failing row is found.
TEST(StripHtml, TagsAndSpacesBecomeOneBlankAndCharacterEntitiesAreDecoded) {
  struct Case {
    const char* html;
    const char* text;
  };
  // Tags go before entities are decoded, so &lt;b&gt; ends as a literal <b>. Decoding runs once:
  // &amp;lt; stops at &lt;. Entity names are case-sensitive, and a lone < is no tag.
  const std::vector<Case> cases = {
      {"<p>Contrôle&nbsp;annuel</p><p>effectué</p>", "Contrôle annuel effectué"},
      {"<p>Joint &amp; bague</p>", "Joint & bague"},
      {"", ""},
      {"<p></p>", ""},
      {"&lt;b&gt; &quot;x&quot; l&#39;eau", "<b> \"x\" l'eau"},
      {"&amp;lt;", "&lt;"},
      {"a < b", "a < b"},
      {"  <br/>\n texte \t <span class=\"x\">suite</span> ", "texte suite"},
      {"a\u00a0\u00a0b", "a b"},
      {"&NBSP;", "&NBSP;"},
  };
  for (const auto& c : cases) EXPECT_EQ(rules::stripHtml(c.html), c.text) << c.html;
}

TEST(TrimText, TheWhiteSpaceOfThePage) {
  EXPECT_EQ(rules::trimText("\u00a0 x y \u3000\t\n"), "x y");
  // The byte order mark counts as white space here, so a text made of it alone becomes empty.
  EXPECT_EQ(rules::trimText("\ufeff"), "");
  EXPECT_EQ(rules::trimText("é"), "é");
}

TEST(BuildAuxiliary, DecomposesDropsMarksUpperCasesPurgesPrefixesAndCuts) {
  struct Case {
    const char* source;
    rules::AuxiliaryOptions options;
    const char* expected;
  };
  // A length of 0 means no cut. The prefix counts in the length (411 plus MAR makes 6) and can
  // itself be cut, but is neither upper-cased nor stripped. Upper-casing comes before the cut:
  // straße gives STRASSE, then STRAS.
  const std::vector<Case> cases = {
      {"Dupont-Éléa & fils", {"C", 0, true}, "CDUPONTELEAFILS"},
      {"Martin", {"411", 6, false}, "411MAR"},
      {"", {"C", 0, false}, "C"},
      {"ß", {"", 0, false}, "SS"},
      {"straße", {"", 5, false}, "STRAS"},
      {"ﬁlm", {"", 0, false}, "FILM"},
      {"Œuvre d'Hélène", {"", 0, true}, "ŒUVREDHELENE"},
      {"e\u0301te\u0301", {"", 0, false}, "ETE"},
      {"a.b,c'd-e+f/g*h&i@j\"k l", {"", 0, true}, "ABCDEFGHIJKL"},
      {"a-b", {"", 0, false}, "A-B"},
      {"a", {"é-", 0, true}, "é-A"},
      {"Martin", {"41100", 3, false}, "411"},
      {"Ça", {"", 1, false}, "C"},
  };
  for (const auto& c : cases) EXPECT_EQ(rules::buildAuxiliary(c.source, c.options), c.expected) << c.source;
}

TEST(BuildAuxiliary, ACutNeverSplitsACharacterOutsideTheBasicPlane) {
  // "𝔸" takes two UTF-16 units, as the page counts characters.
  EXPECT_EQ(rules::buildAuxiliary("a\U0001D538b", {"", 2, false}), "A");
  // One unit for A and two for the pair fill the limit of 3. At 2 the pair would be halved, so it
  // is dropped whole.
  EXPECT_EQ(rules::buildAuxiliary("a\U0001D538b", {"", 3, false}), "A\U0001D538");
}

}  // namespace
}  // namespace vorlane::testing
