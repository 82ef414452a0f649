/*
 * Checks the text side of the scripts, with no scene or fixture: the parsers take strings and
 * return plain structures or throw ScriptError. split_script cuts a script into numbered lines
 * with a command and its args, TermReader cuts text into terms, and the parse functions turn such
 * text into operands, expression steps, conditions, log expectations, calls and assignments.
 * Quotes and brackets matter at nearly every level, because object paths may hold spaces, dots and
 * parentheses. The tables of bad input matter as much as the good ones, since they fix what is
 * refused instead of being read in some other way.
 */
#include "app/qa_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cargame {
namespace {

using Kind = ExpressionStep::Kind;

TEST(QaParser, SplitDropsCommentsAndBlankLinesAndKeepsLineNumbers) {
    // The # inside the quotes of the expect line stays, and the one after the closing quote starts
    // a comment. In the last line the # touches the 2 and still cuts. The \r of a Windows line
    // ending goes with the trailing spaces, while spaces between words survive in text.
    const std::vector<ScriptLine> lines = split_script(
        "# heading\n"
        "\n"
        "  load   Driving School  \r\n"
        "expect obj(/A).name == \"x # y\"  # a comment\n"
        "pref string Motto 5\" screen\n"
        "run 2# no space before the comment");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].number, 3);
    EXPECT_EQ(lines[0].command, "load");
    EXPECT_EQ(lines[0].args, "Driving School");
    EXPECT_EQ(lines[0].text, "load   Driving School");
    EXPECT_EQ(lines[1].number, 4);
    EXPECT_EQ(lines[1].args, "obj(/A).name == \"x # y\"");
    // A quote left open does not hide the comments of the lines after it.
    EXPECT_EQ(lines[2].args, "string Motto 5\" screen");
    EXPECT_EQ(lines[3].number, 6);
    EXPECT_EQ(lines[3].args, "2");
}

TEST(QaParser, SplitIgnoresAByteOrderMarkAtTheStart) {
    // The three bytes are the UTF-8 byte order mark; left in place they would become part of the
    // first command, which would then not equal load. The l after \xBF also ends the hex escape. A
    // command starting with a to f would be swallowed by it and would need a split literal.
    const std::vector<ScriptLine> lines = split_script("\xEF\xBB\xBFload Menu\nrun 1\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].number, 1);
    EXPECT_EQ(lines[0].command, "load");
    EXPECT_EQ(lines[0].args, "Menu");
}

// The parentheses nest: the space in "Play (1)" lies inside obj( ), and the inner ) must not end
// the outer pair. Spaces within a kept term are left as they are, as the double space in the list
// shows.
TEST(QaParser, TermsEndAtSpacesOutsideQuotesAndBrackets) {
    TermReader reader(R"(  obj(/Main Menu/Play (1)).active  ==  "a b"  [1, 2,  3] within 3 )");
    std::vector<std::string> terms;
    while (!reader.at_end()) terms.emplace_back(reader.next());
    EXPECT_EQ(terms, (std::vector<std::string>{"obj(/Main Menu/Play (1)).active", "==", "\"a b\"",
                                               "[1, 2,  3]", "within", "3"}));
    // The trailing space of the input counts as the end and makes no empty term; reading past the
    // end gives an empty term instead of failing.
    EXPECT_EQ(reader.next(), "");
}

// The way a literal is written picks its kind: 12 is an int, while 0.5 and 1e3 are floats, the
// latter although it is whole. A list becomes a vec2, vec3 or colour by its length of 2, 3 or 4.
// Comparing whole Values checks the kind as well as the number.
TEST(QaParser, LiteralValues) {
    struct Case {
        const char* text;
        engine::Value value;
    };
    const Case cases[] = {
        {"12", int32_t{12}},
        {"-3", int32_t{-3}},
        {"2147483647", int32_t{2147483647}},
        {"0.5", 0.5f},
        {"-.25", -0.25f},
        {"1e3", 1000.0f},
        {"true", true},
        {"false", false},
        {"null", std::monostate{}},
        {R"("a b")", std::string("a b")},
        {R"("")", std::string()},
        {R"("say \"hi\" \\ now")", std::string(R"(say "hi" \ now)")},
        {"[1, 2]", glm::vec2(1, 2)},
        {"[1, -2.5, 3]", glm::vec3(1, -2.5f, 3)},
        {"[1,0,0,0.5]", engine::Color{1, 0, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Operand o = parse_operand(c.text);
        // Stops the test before the next line would read an empty optional.
        ASSERT_TRUE(o.literal.has_value());
        EXPECT_EQ(*o.literal, c.value);
    }
    // Text that is no literal leaves literal empty and is kept as an expression. The word true
    // must stand alone, so trueish is a name.
    EXPECT_FALSE(parse_operand("Car_driving.Levelindex").literal.has_value());
    EXPECT_FALSE(parse_operand("trueish").literal.has_value());
}

// 2147483648 is one past the largest 32-bit int and is refused, not turned into a float. Lists of
// 0, 1 or 5 numbers match no kind. Anything left over after a complete value, as in "a" "b" or
// [1][2], is an error too.
TEST(QaParser, BadValuesAreScriptErrors) {
    for (const char* text : {"", "1.2.3", "2147483648", "-99999999999999999999", "1x", "-", "1e999",
                             "-nan", "[1, 2", "[]", "[1, x]", "[1,,2]", "[1]", "[1, 2, 3, 4, 5]",
                             "[1][2]", R"("open)", R"("a\q")", R"("a" "b")", "a b"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parse_operand(text), ScriptError);
    }
}

// 1e400 is too large even for a double, while 1e39 fits a double but not a float, whose limit is
// near 3.4e38; both give the same message. 1e4x is malformed, so it must be called no number and
// not a range problem.
TEST(QaParser, NumbersBeyondTheirRangeSaySo) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"1e400", "\"1e400\" is out of the range of a float"},
        {"-1e400", "\"-1e400\" is out of the range of a float"},
        {"1e39", "\"1e39\" is out of the range of a float"},
        {"3000000000", "\"3000000000\" is out of the range of a 32-bit integer"},
        {"1e4x", "\"1e4x\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // EXPECT_THROW would accept any wording, so the message is caught and compared by hand;
        // the ADD_FAILURE after the call reports the case where nothing is thrown.
        try {
            parse_number(c.text);
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    try {
        parse_amount("1e400", "seconds");
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& e) {
        // parse_amount puts the caller's word for the amount into the message, where parse_number
        // speaks of the type.
        EXPECT_STREQ(e.what(), "seconds is out of range: \"1e400\"");
    }
}

// Index and Call steps keep their contents as text, so [2] and [Button] look alike here and their
// meaning is settled later. An unquoted path after @ ends at the next dot; a path with a dot in
// it, such as /Main Menu/v1.2, needs quotes. Quotes likewise protect a ) inside a call, and spaces
// around the contents of brackets are dropped.
TEST(QaParser, ExpressionSteps) {
    struct Case {
        const char* text;
        std::vector<ExpressionStep> steps;
    };
    const Case cases[] = {
        {"time.scale", {{Kind::Name, "time"}, {Kind::Name, "scale"}}},
        {"Car_driving.players[2].active",
         {{Kind::Name, "Car_driving"},
          {Kind::Name, "players"},
          {Kind::Index, "2"},
          {Kind::Name, "active"}}},
        {"Text@/Canvas/Title.text",
         {{Kind::Name, "Text"}, {Kind::At, "/Canvas/Title"}, {Kind::Name, "text"}}},
        {R"(Text@"/Main Menu/v1.2".text)",
         {{Kind::Name, "Text"}, {Kind::At, "/Main Menu/v1.2"}, {Kind::Name, "text"}}},
        {"PlayerSelectionController::CarPrice[0]",
         {{Kind::Name, "PlayerSelectionController"},
          {Kind::Static, "CarPrice"},
          {Kind::Index, "0"}}},
        {"pref.int(UserMoney)",
         {{Kind::Name, "pref"}, {Kind::Name, "int"}, {Kind::Call, "UserMoney"}}},
        {"obj(/Cars/Car (1)).child[0]",
         {{Kind::Name, "obj"},
          {Kind::Call, "/Cars/Car (1)"},
          {Kind::Name, "child"},
          {Kind::Index, "0"}}},
        {R"(obj( "/A)B" ))", {{Kind::Name, "obj"}, {Kind::Call, "/A)B"}}},
        {"obj(/A).component[ Button ].interactable",
         {{Kind::Name, "obj"},
          {Kind::Call, "/A"},
          {Kind::Name, "component"},
          {Kind::Index, "Button"},
          {Kind::Name, "interactable"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_expression(c.text).steps, c.steps);
    }
}

// Besides torn brackets and empty names, this fixes where a step may stand: @ and :: are refused
// after a second name, as in a.b@c, and a call is refused after another call or an index.
TEST(QaParser, BadExpressionsAreScriptErrors) {
    for (const char* text :
         {"",       "1abc",    ".a",      "a..b", "a.",  "a@",      "a::",        "a::1",
          "a[",     "a[]",     "a]",      "a(b",  "a)",  "a[1)",    "a(1]",       "a.b@c",
          "a.b::c", "a(1)(2)", "a[0](1)", "a b",  "a-b", R"(a@"x)", R"(a("x" y))"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parse_expression(text), ScriptError);
    }
}

// The Within argument tells the parser how to read a trailing "within N": as the tolerance of ~ or
// as a time in seconds. An empty within_value means that the words weren't there, which a caller
// can tell from 0.
TEST(QaParser, Conditions) {
    struct Case {
        const char* args;
        Within within;
        CompareOp op;
        std::optional<double> within_value;
    };
    const Case cases[] = {
        {"a == 1", Within::Tolerance, CompareOp::Equal, {}},
        {"a != null", Within::Tolerance, CompareOp::NotEqual, {}},
        {"a < 1", Within::Tolerance, CompareOp::Less, {}},
        {"a <= 1", Within::Tolerance, CompareOp::LessEqual, {}},
        {"a > b.c", Within::Tolerance, CompareOp::Greater, {}},
        {"a >= -1", Within::Tolerance, CompareOp::GreaterEqual, {}},
        {R"(a.text contains "Level 3")", Within::Tolerance, CompareOp::Contains, {}},
        {"a ~ [0, 1, 2]", Within::Tolerance, CompareOp::Near, {}},
        {"a ~ 3 within 0.5", Within::Tolerance, CompareOp::Near, 0.5},
        {R"(scene.name == "MainMenu" within 30)", Within::Seconds, CompareOp::Equal, 30.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Condition cond = parse_condition(c.args, c.within);
        EXPECT_EQ(cond.op, c.op);
        EXPECT_EQ(cond.within, c.within_value);
    }
    // The space in the path doesn't split the subject, and a right side that isn't a literal is
    // kept as an expression with its text.
    const Condition c = parse_condition("obj(/A B).name == other.name", Within::Tolerance);
    EXPECT_EQ(c.subject.steps[1], (ExpressionStep{Kind::Call, "/A B"}));
    EXPECT_FALSE(c.expected.literal.has_value());
    EXPECT_EQ(c.expected.expression.text, "other.name");
}

// With Tolerance, "a == 1 within 2" is refused, though the same words are fine with Seconds.
// Leftover terms, an unknown word in place of within and a negative tolerance are errors too, so
// that no part of a condition is dropped in silence.
TEST(QaParser, BadConditionsAreScriptErrors) {
    struct Case {
        const char* args;
        Within within;
    };
    const Case cases[] = {
        {"", Within::Tolerance},
        {"a", Within::Tolerance},
        {"a =", Within::Tolerance},
        {"a == ", Within::Tolerance},
        {"a => 1", Within::Tolerance},
        {"a == 1 2", Within::Tolerance},
        {"a == 1 within 2", Within::Tolerance},  // only ~ takes a tolerance in expect
        {"a ~ 1 within", Within::Tolerance},
        {"a ~ 1 within -1", Within::Tolerance},
        {"a ~ 1 within x", Within::Tolerance},
        {"a == 1 within 2 more", Within::Seconds},
        {"a == 1 during 2", Within::Seconds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_THROW(parse_condition(c.args, c.within), ScriptError);
    }
}

// There are two ways to say no. Text that isn't about the log, such as logger.x, gives an empty
// result, so a caller can go on to read it as a condition. Text that starts with log but has a
// wrong verb or nothing to look for throws.
TEST(QaParser, LogExpectations) {
    using Level = LogExpectation::Level;
    auto any = parse_log_expectation("log has Level 3 started");
    ASSERT_TRUE(any);
    EXPECT_EQ(any->level, Level::Any);
    EXPECT_TRUE(any->has);
    EXPECT_EQ(any->text, "Level 3 started");
    auto error = parse_log_expectation(R"(log.error lacks "not loaded")");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->level, Level::Error);
    EXPECT_FALSE(error->has);
    EXPECT_EQ(error->text, "not loaded");
    EXPECT_EQ(parse_log_expectation("log.warning has x")->level, Level::Warning);
    EXPECT_FALSE(parse_log_expectation("logger.x == 1"));
    EXPECT_THROW(parse_log_expectation("log contains x"), ScriptError);
    EXPECT_THROW(parse_log_expectation("log has"), ScriptError);
    EXPECT_THROW(parse_log_expectation(R"(log has "")"), ScriptError);
}

// The last name is the operation and everything before it is the target. The dot in
// Text@"/A.b".Set is inside quotes, so the split comes at .Set and the target keeps its path
// whole.
TEST(QaParser, CallsAndAssignments) {
    const CallRequest plain = parse_call("Car_driving.PauseGame");
    EXPECT_EQ(plain.target.text, "Car_driving");
    EXPECT_EQ(plain.op, "PauseGame");
    EXPECT_EQ(plain.arg, engine::OpArg{});
    EXPECT_EQ(parse_call("Car_driving.GraphicChange 2").arg, engine::OpArg{int32_t{2}});
    EXPECT_EQ(parse_call("Menu@/Canvas/Menu.Sound false").arg, engine::OpArg{false});
    const CallRequest text = parse_call(R"(Text@"/A.b".Set "a b")");
    EXPECT_EQ(text.target.text, R"(Text@"/A.b")");
    EXPECT_EQ(text.target.steps.back(), (ExpressionStep{Kind::At, "/A.b"}));
    EXPECT_EQ(text.arg, engine::OpArg{std::string("a b")});
    // An argument can be an int, a bool or a string, or be left out. Floats, lists, null and other
    // expressions are refused, as is an index where the operation name should be.
    for (const char* bad : {"", "Car_driving", "X.Op 1.5", "X.Op [1, 2]", "X.Op other.expr",
                            "X.Op 1 2", "X.Op[1]", "X.Op null"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parse_call(bad), ScriptError);
    }

    // The value is a single operand after the target. The target's three steps are the class, the
    // field and the index, so one element of an array can be set.
    const Assignment a = parse_assignment("PlayerSelectionController.CarPrice[2] 1500");
    EXPECT_EQ(a.target.steps.size(), 3u);
    EXPECT_EQ(*a.value.literal, engine::Value(int32_t{1500}));
    EXPECT_EQ(parse_assignment("X.pos [1, 2, 3]").value.literal, engine::Value(glm::vec3(1, 2, 3)));
    for (const char* bad : {"", "X.a", "X.a 1 2", "1 2", "X.a [1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parse_assignment(bad), ScriptError);
    }
}

// strip_quotes takes off one enclosing pair and otherwise returns the text as it is, even for a
// lone quote. parse_line_text is stricter: text that opens with a quote must also end with another
// one, or it throws.
TEST(QaParser, QuotesAndAmounts) {
    EXPECT_EQ(strip_quotes(R"("Ann Lee")"), "Ann Lee");
    EXPECT_EQ(strip_quotes(R"("")"), "");
    EXPECT_EQ(strip_quotes(R"(say "hi")"), R"(say "hi")");
    EXPECT_EQ(strip_quotes(R"(")"), R"(")");
    struct Text {
        const char* line;
        const char* text;
    };
    // Only the outermost pair goes, so "a" and "b" becomes a" and "b. A quote that isn't at the
    // start, as in 5" screen, is ordinary text.
    const Text texts[] = {
        {R"("Ann Lee")", "Ann Lee"},        {R"("")", ""},
        {R"(say "hi")", R"(say "hi")"},     {R"(5" screen)", R"(5" screen)"},
        {R"("a" and "b")", R"(a" and "b)"},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.line);
        EXPECT_EQ(parse_line_text(t.line), t.text);
    }
    for (const char* open : {R"("abc)", R"(")", R"("abc" def)"}) {
        SCOPED_TRACE(open);
        EXPECT_THROW(parse_line_text(open), ScriptError);
    }
    // The amount has to be read as a double. Read as a float and widened, 0.02 would become about
    // 0.01999999955 and miss the few rounding steps that EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(parse_amount("0.02", "s"), 0.02);
    EXPECT_DOUBLE_EQ(parse_amount("3", "s"), 3);
    // Amounts are finite, not negative and bare: a unit such as the s in 1s is refused, and so are
    // inf and nan, although common number readers accept them.
    for (const char* bad : {"", "-1", "x", "1s", "inf", "nan"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(parse_amount(bad, "seconds"), ScriptError);
    }
}

}  // namespace
}  // namespace cargame
