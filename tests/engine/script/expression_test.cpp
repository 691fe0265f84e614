/*
 * Checks script arithmetic, conditions and assignments at two levels. The fixture tests fill cells
 * or flags, pass text straight to EvalExpr, EvalCondition or ExecAssign, and read back the result
 * or the changed values. The ValueCommandTest cases put whole scripts into an engine, start it,
 * let it run and then inspect the form. Both levels end in the same ScriptValues, which holds the
 * number table, the F, E and T flags and the name slots, so a rule proved on the evaluator also
 * describes what a script line stores.
 */
#include "engine/script/expression.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "platform/text_codec.h"
#include "tests/engine/engine_fixture.h"

namespace vrd::script {
namespace {

// Copies the whole table, so that comparing two snapshots also catches a write to a cell the
// statement did not name.
std::vector<std::int32_t> TableSnapshot(const ValueTable& table) {
  std::vector<std::int32_t> snapshot;
  for (int i = 0; i < kValueCount; ++i) snapshot.push_back(table.At(i));
  return snapshot;
}

// Googletest builds a new fixture for each test, so values, generator and counter do not carry
// over. The context works on the fixture's own members, which is why a test may set cells or seed
// the generator after the context exists.
class ExpressionTest : public ::testing::Test {
 protected:
  ValueTable& table() { return values.table; }

  ScriptValues values;
  shell::EngineRandom random;
  int panel_refreshes = 0;
  // Declared last because members are initialized in declaration order and this one uses the
  // others. The hook counts calls in place of redrawing a panel.
  ExpressionContext context{values, random, [this] { ++panel_refreshes; }};
};

struct ExprCase {
  // A std::string instead of a pointer, so that a case can hold a NUL in the middle of its text.
  std::string text;
  std::int32_t expected;
};

TEST_F(ExpressionTest, EvaluatesStrictlyLeftToRightAndStopsAtStopCharacters) {
  // Operators apply in reading order: "1+2*3-1/2" goes 3, 9, 8, 4. A missing operand counts as 0,
  // so "5*" gives 0, and "7%-2" becomes 7%0 = 0, then 0-2 = -2. A stop character ends reading and
  // keeps the value so far.
  const ExprCase cases[] = {
      {"2+3*4", 20},
      {"10-4-3", 3},
      {"1+2*3-1/2", 4},
      {"-5", -5},
      {"007", 7},
      {"", 0},
      {"5+", 5},
      {"5*", 0},
      {"7/2", 3},
      {"-7/2", -3},
      {"7%3", 1},
      {"-7%2", -1},
      // An operator right after another applies the first one to 0.
      {"7%-2", -2},
      {"12_&10", 8},
      {"12_|3", 15},
      {"12_X10", 6},
      {"4=5", 4},
      {"4<5", 4},
      {"4>5", 4},
      {"2+3;9", 5},
      {"4!5", 4},
      {"4&5", 4},
      {"4|5", 4},
      {"4]5", 4},
      {"4,5", 4},
      {std::string{'4', '\0', '5'}, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(EvalExpr(context, c.text), c.expected) << c.text;
}

// An invalid character or a term with too few digits voids the whole expression: "4)" gives 0, not
// the 4 already read. Blanks and lower case are invalid here too, because EvalExpr takes its text
// as it stands.
TEST_F(ExpressionTest, InvalidExpressionsGiveZero) {
  const char* const cases[] = {
      "2 + 3",      "v001",   "1+a", "4)",   "_",    "5_Y3", "5_",
      "V01",        "V0A1",   "G",   "T123", "S12;", "(1)",
      "\x83\x5C+1",  // a Shift-JIS character
      "1\t",        "+-*/%x",
  };
  // A nonzero V001 makes a lenient reading of "v001" or "V01" show up as 9 instead of 0.
  table().V(1) = 9;
  for (const char* text : cases) EXPECT_EQ(EvalExpr(context, text), 0) << text;
}

// The checks answer what evaluation would meet, without evaluating against
// anyone's values: every part of a condition is read, also one "&" would skip.
TEST(ExpressionCheckTest, TellsValidFromInvalidWithoutEvaluating) {
  // The function pointer lets one table drive three checks. The same blanks and lower-case letters
  // that fail as a bare expression pass in a condition or an assignment.
  const struct {
    bool (*check)(std::string_view);
    std::string text;
    bool valid;
  } cases[] = {
      {IsValidExpression, "2+3*4", true},
      {IsValidExpression, "V001_&S002-R10", true},
      {IsValidExpression, "7=anything after a stop", true},
      {IsValidExpression, "2 + 3", false},
      {IsValidExpression, "v001", false},
      {IsValidExpression, "V01", false},
      {IsValidExpression, "5_Y3", false},
      {IsValidCondition, "(v001>=3 & V002=0)", true},  // upper-cased, blanks dropped
      {IsValidCondition, "(V001=1&V002=Q)", false},    // the skipped part counts too
      {IsValidCondition, "(V001=1|V0=2)", false},
      {IsValidAssignment, "v001 = 5; F010=V001*2;", true},
      {IsValidAssignment, "V001=5;X001=5", false},
      {IsValidAssignment, "V001", false},
      {IsValidAssignment, "V001=V01", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.check(c.text), c.valid) << c.text;
}

// Digits accumulate modulo 2^32, so "4294967295" reads as -1 and "4294967296" as 0. INT_MIN
// divided by -1 has no 32-bit result and is undefined in plain C++, so the evaluator must handle
// it apart: the quotient wraps to INT_MIN and the remainder is 0.
TEST_F(ExpressionTest, ArithmeticWrapsAt32BitsAndZeroDivisorsGiveZero) {
  table().V(1) = -1;
  table().V(2) = INT_MIN;
  table().V(3) = INT_MAX;
  // A negative right operand has to come from a variable, since a minus sign in the text would be
  // taken as the next operator.
  table().V(4) = -2;
  const ExprCase cases[] = {
      {"2147483647+1", INT_MIN},
      {"4294967295", -1},
      {"4294967296", 0},
      {"-2147483648", INT_MIN},
      {"65536*65536", 0},
      {"V003*2", -2},
      {"V002-1", INT_MAX},
      {"V002/V001", INT_MIN},
      {"V002%V001", 0},
      {"V002*V001", INT_MIN},
      {"V002/2", -1073741824},
      {"7/0", 0},
      {"7/0+5", 5},
      {"7%0", 0},
      {"-7%0+1", 1},
      {"V002/0", 0},
      {"7%V004", 1},
      {"-7%V004", -1},
      {"-7/V004", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(EvalExpr(context, c.text), c.expected) << c.text;
}

TEST_F(ExpressionTest, ReadsEachNotation) {
  // P reads a V cell as an address: V005 holds 2500, so P005 gives cell 2500, which is 42. V009
  // points at the last cell, which is also G9. V006 to V008 lie just past the end, just before the
  // start and far below it, and read as 0.
  table().V(1) = 5;
  table().S(28) = 7;
  table().G(9) = 9;
  table().V(5) = 2500;
  table().SetAt(2500, 42);
  table().V(6) = kValueCount;
  table().V(7) = -1;
  table().V(8) = INT_MIN;
  table().V(9) = kValueCount - 1;
  table().G(9) = 9;
  values.f_flags.Set(10);
  values.f_flags.Set(100);
  values.f_flags.Set(999);
  values.e_flags.Set(999);
  values.t_flags.Set(9999);
  // A term's digit count is fixed, and what follows is appended as decimal digits: "V0015" is V001
  // = 5, then 5*10+5 = 55, and "F1000" is F100 = 1, then 10.
  const ExprCase cases[] = {
      // A term replaces the operand; digits after it continue the operand.
      {"V001", 5}, {"V0015", 55}, {"3V001", 5}, {"V001*S028+G9", 44}, {"S028", 7},
      {"G9", 9},   {"P005", 42},  {"P009", 9},  {"P006", 0},          {"P007", 0},
      {"P008", 0}, {"F010", 1},   {"F011", 0},  {"F999", 1},          {"F1000", 10},
      {"E999", 1}, {"E010", 0},   {"T9999", 1}, {"T0000", 0},         {"F010+E999+T9999", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(EvalExpr(context, c.text), c.expected) << c.text;
}

TEST_F(ExpressionTest, RandomTermTakesTheNextNumberOfTheEngineGenerator) {
  random.Seed(12345);
  // A second generator with the same seed predicts the draws. It must be advanced once for each R
  // term evaluated, or the later comparisons drift apart.
  shell::EngineRandom reference;
  reference.Seed(12345);
  std::set<std::int32_t> drawn;
  for (int i = 0; i < 50; ++i) {
    const std::int32_t value = EvalExpr(context, "R10");
    EXPECT_EQ(value, reference.Next() % 10);
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 10);
    drawn.insert(value);
  }
  // Guards against a generator that repeats one number, which the range checks above would accept.
  EXPECT_GT(drawn.size(), 1u);

  // Six digits at most belong to the term; the seventh continues the operand.
  EXPECT_EQ(EvalExpr(context, "R1234567"), reference.Next() % 123456 * 10 + 7);
  EXPECT_EQ(EvalExpr(context, "R999999"), reference.Next());
  // C++ leaves open which of the two Next calls runs first, but the sum is the same either way.
  EXPECT_EQ(EvalExpr(context, "R6+R6"), reference.Next() % 6 + reference.Next() % 6);
  // A zero or missing modulus gives 0 but still takes its number.
  EXPECT_EQ(EvalExpr(context, "R0"), 0);
  EXPECT_EQ(EvalExpr(context, "R"), 0);
  // Catches the reference up with the two draws made by "R0" and "R". Equal states then prove that
  // no evaluation in this test took a number too many or too few.
  reference.Next();
  reference.Next();
  EXPECT_EQ(random.state(), reference.state());
}

struct ConditionCase {
  std::string text;
  bool expected;
};

// With V001 = 3 and V002 = 1, "(V001=0&V002=1|V001=3)" is false: the first part fails and "&"
// returns at once, although usual precedence would reach the true last part. In the same way "|"
// returns true before a later "&" is looked at. A closing parenthesis ends the condition, so text
// after it has no effect.
TEST_F(ExpressionTest, ConditionsCompareAndChainWithoutPrecedence) {
  table().V(1) = 3;
  table().V(2) = 1;
  const ConditionCase cases[] = {
      {"(V001>=3&V002=0)", false},
      {"(V001<3|V002=1)", true},
      {"(V001=3)", true},
      {"(V001==3)", true},
      {"(V001!3)", false},
      {"(V001!=4)", true},
      {"(V001<4)", true},
      {"(V001<3)", false},
      {"(V001<=3)", true},
      {"(V001>2)", true},
      {"(V001>3)", false},
      {"(V001>=4)", false},
      {"V001=3", true},
      {"( v001 = 3 )", true},
      {"(V001=3)V002=9", true},
      {"(V001+1=V002*4)", true},
      // "&" and "|" return as soon as the answer is known, from left to right.
      {"(V001=0&V002=1|V001=3)", false},
      {"(V001=3|V002=0&V001=0)", true},
      {"(V001=0|V002=0&V001=3)", false},
      {"(V001=0|V002=1)", true},
      {"(V001=3&V002=1)", true},
      // Any other character after a right side: the next part's result counts.
      {"(V001=0,V002=1)", true},
      {"(V001=3,V002=0)", false},
      {"(V001=3;V002=0)", false},
      // Parts without a comparison keep the result so far (none at first).
      {"(V001)", false},
      {"()", false},
      {"", false},
      {"(V001=3&V002)", true},
      // The two-character forms work on the right side; on the left, the
      // operator search takes their "&" or "|" for the operator.
      {"(2=V001_&6)", true},
      {"(7=V001_|4)", true},
      {"(1=V001_X2)", true},
      {"(V001_&6=2)", false},
  };
  for (const auto& c : cases) EXPECT_EQ(EvalCondition(context, c.text), c.expected) << c.text;
}

TEST_F(ExpressionTest, ConditionWorkCopyHoldsOneHundredCharactersWithoutBlanks) {
  // Leading zeros lengthen the left side without changing its number, so the answer depends on
  // length alone. With 97 zeros, the text between the parentheses has 97+3 = 100 characters; one
  // zero more turns the answer false.
  const auto condition = [](int zeros, int blanks) {
    return "(" + std::string(static_cast<std::size_t>(blanks), ' ') +
           std::string(static_cast<std::size_t>(zeros), '0') + "1=1)";
  };
  EXPECT_TRUE(EvalCondition(context, condition(97, 0)));    // 100 characters
  EXPECT_FALSE(EvalCondition(context, condition(98, 0)));   // "=1" falls off: 1 = 0
  EXPECT_TRUE(EvalCondition(context, condition(97, 200)));  // blanks do not count
}

TEST_F(ExpressionTest, AssignmentsStoreEachNotation) {
  // F012 starts set, so that "F012=0" has something to clear.
  table().V(5) = 2500;
  values.f_flags.Set(12);
  // Statements run in order and see earlier results: V002 becomes 5*2+1 = 11. P005 writes to cell
  // 2500, the address held in V005, and leaves V005 itself alone.
  ExecAssign(context,
             "V001=5;V002=V001*2+1;S010=3;G3=7;P005=8;F010=1;E010=1;T9999=1;F012=0;"
             "T0001=1");
  EXPECT_EQ(table().V(1), 5);
  EXPECT_EQ(table().V(2), 11);
  EXPECT_EQ(table().S(10), 3);
  EXPECT_EQ(table().G(3), 7);
  EXPECT_EQ(table().At(2500), 8);
  EXPECT_TRUE(values.f_flags.Test(10));
  EXPECT_TRUE(values.e_flags.Test(10));
  EXPECT_TRUE(values.t_flags.Test(9999));
  EXPECT_TRUE(values.t_flags.Test(1));
  EXPECT_FALSE(values.f_flags.Test(12));

  // Values other than 0 and 1 leave a flag as it is.
  ExecAssign(context, "F010=2;E010=-1;T0001=V002");
  EXPECT_TRUE(values.f_flags.Test(10));
  EXPECT_TRUE(values.e_flags.Test(10));
  EXPECT_TRUE(values.t_flags.Test(1));
  ExecAssign(context, "F010=0;E010=0");
  EXPECT_FALSE(values.f_flags.Test(10));
  EXPECT_FALSE(values.e_flags.Test(10));
  EXPECT_EQ(panel_refreshes, 0);
}

TEST_F(ExpressionTest, AssignmentIgnoresCaseAndBlanks) {
  // The literal is split before the 7 because a hex escape takes in every hex digit that follows
  // it. The bytes 0x81 0x40 count as a blank like the space and the tab. Dropping blanks also
  // joins "_x" to its operand, giving 4 xor 1 = 5.
  ExecAssign(context,
             " v003 = 4 ;\tg3=\x81\x40"
             "7\t; s001 = v003 _x 1");
  EXPECT_EQ(table().V(3), 4);
  EXPECT_EQ(table().G(3), 7);
  EXPECT_EQ(table().S(1), 5);
}

TEST_F(ExpressionTest, MalformedStatementsChangeNothingAndTheNextStillRuns) {
  const auto before = TableSnapshot(table());
  table().V(6) = kValueCount;
  table().V(7) = -1;
  table().V(8) = INT_MIN;
  // Taken after the bad addresses are stored, so it is the state each malformed statement must
  // leave behind. The statements share one table, and a stray write would keep failing the later
  // comparisons too.
  const auto with_pointers = TableSnapshot(table());
  const char* const statements[] = {
      "X001=5", "V01=5",  "V0A1=5", "V001+5", "V001", "G=5",        "T123=1",
      "P006=7", "P007=7", "P008=7", "=5",     ";",    "\x83\x5C=1", "",
  };
  for (const char* statement : statements) {
    ExecAssign(context, statement);
    EXPECT_EQ(TableSnapshot(table()), with_pointers) << statement;
  }
  // Shows that a snapshot does notice changed cells; otherwise the equal comparisons above would
  // prove nothing.
  EXPECT_NE(before, with_pointers);
  ExecAssign(context, "Q;V001=5;V01=6;V002=6;");
  EXPECT_EQ(table().V(1), 5);
  EXPECT_EQ(table().V(2), 6);
}

TEST_F(ExpressionTest, AssigningS000OrS028RefreshesTheButtonPanel) {
  // S000 is assigned twice and S028 once, which makes three refreshes. The assignment itself
  // triggers them, not a change of value: "S000=S000" counts as well.
  ExecAssign(context, "S000=0;S001=1;S028=1;S027=5;S000=S000");
  EXPECT_EQ(panel_refreshes, 3);

  // An empty hook is allowed: the assignment must still store its value.
  ExpressionContext without_hook{values, random, {}};
  ExecAssign(without_hook, "S000=2");
  EXPECT_EQ(table().S(0), 2);
}

// Commands run through the engine.

std::string Cp932(std::string_view utf8) {
  // Script text and stored names are CP932 bytes, so the UTF-8 literals are converted before they
  // are used or compared.
  return platform::Utf8ToCp932Lossy(utf8);
}

TEST(ValueCommandTest, StringSetsANameSlotThatRunsOnIntoTheNext) {
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-*/%!";
  testing::EngineFixture engine({{"MAIN", "*string 2," + text + "\n*string 5:short\n"}});
  TForm1& form = engine.Start();
  engine.Run(10000);
  const NameSlots& names = form.values.names;
  // Slots lie 32 bytes apart, but a text may fill 63 characters. Characters 32 to 62 of the long
  // name therefore land in slot 3 and read there as a name of 31 characters. Setting slot 2
  // overwrites slot 3.
  EXPECT_EQ(names.Get(2), text.substr(0, 63));
  EXPECT_EQ(names.Get(3), text.substr(32, 31));
  EXPECT_EQ(names.Get(5), "short");
}

TEST(ValueCommandTest, StringWithSlotZeroAdoptsThePlayerNames) {
  const std::string changed = Cp932("アイ");
  const std::string original = Cp932("ソラト");
  testing::EngineFixture engine(
      {{"MAIN", "*string 0," + changed + "\n!V001=S006\n*string 0," + original + "\n"}});
  TForm1& form = engine.Start();
  engine.Run(10000);
  // The script copies S006 between the two commands, because the second one sets it back to 0 when
  // the original name returns.
  EXPECT_EQ(form.values.table.V(1), 1);
  EXPECT_EQ(form.values.table.S(6), 0);
  EXPECT_EQ(form.config.player_name, original);
  EXPECT_EQ(form.config.player_name2, Cp932("ベール"));
  EXPECT_EQ(engine.settings.Read(platform::kGameKey, "PlayerName"), original);
}

TEST(ValueCommandTest, GetMaxStoresTheLargestSourceOrZero) {
  testing::EngineFixture engine({{"MAIN",
                                  "!V001=4;V002=-3;V003=9;V011=5;V012=5\n"
                                  "*get_max V010,V001,V002,V003\n"
                                  "*get_max V011,V002\n"
                                  "*get_max V012\n"}});
  TForm1& form = engine.Start();
  engine.Run(10000);
  EXPECT_EQ(form.values.table.V(10), 9);
  EXPECT_EQ(form.values.table.V(11), 0);
  EXPECT_EQ(form.values.table.V(12), 0);
}

// Game values, F and T flags go; E flags, system and global values stay.
TEST(ValueCommandTest, GameInitAndRecClearGameState) {
  const std::string setup = "!V000=1;V999=2;F010=1;T9999=1;E010=1;S001=3;G1=4;S151=0;S152=7\n";
  for (const std::string command : {"*gameinit", "*rec"}) {
    testing::EngineFixture engine({{"MAIN", setup + command}});
    TForm1& form = engine.Start();
    engine.Run(10000);
    const ScriptValues& values = form.values;
    EXPECT_EQ(values.table.V(0), 0) << command;
    EXPECT_EQ(values.table.V(999), 0) << command;
    EXPECT_FALSE(values.f_flags.Test(10)) << command;
    // The two commands part here: "*gameinit" clears the T flag and leaves S151 and S152 alone,
    // while "*rec" keeps the flag, sets S151 to 1 and clears S152.
    EXPECT_EQ(values.t_flags.Test(9999), command == "*rec") << command;
    EXPECT_TRUE(values.e_flags.Test(10)) << command;
    EXPECT_EQ(values.table.S(1), 3) << command;
    EXPECT_EQ(values.table.G(1), 4) << command;
    EXPECT_EQ(values.table.S(151), command == "*rec" ? 1 : 0) << command;
    EXPECT_EQ(values.table.S(152), command == "*rec" ? 0 : 7) << command;
  }
}

TEST(ValueCommandTest, RecDuringAReplayStartsTheReplayOver) {
  // With S151 already 2, "*rec" keeps S151 and S152 and resets S153 alone, unlike the run above
  // that began with S151 at 0.
  testing::EngineFixture engine({{"MAIN", "!S151=2;S152=5;S153=3\n*rec"}});
  TForm1& form = engine.Start();
  engine.Run(10000);
  EXPECT_EQ(form.values.table.S(151), 2);
  EXPECT_EQ(form.values.table.S(152), 5);
  EXPECT_EQ(form.values.table.S(153), 0);
}

TEST(ValueCommandTest, CalcTitleAndCgfull) {
  testing::EngineFixture engine(
      {{"MAIN", "*calc V001 = 6 ; v002 = V001 * 2\n*title Chapter one\n*cgfull\n"}});
  TForm1& form = engine.Start();
  engine.Run(10000);
  const ScriptValues& values = form.values;
  EXPECT_EQ(values.table.V(1), 6);
  EXPECT_EQ(values.table.V(2), 12);
  EXPECT_EQ(values.names.Get(9), "Chapter one");
  for (int n = 0; n < values.gallery_unlocks.kBits; ++n) {
    // ASSERT stops at the first locked entry instead of reporting every later one.
    ASSERT_TRUE(values.gallery_unlocks.Test(n)) << n;
  }
}

}  // namespace
}  // namespace vrd::script
