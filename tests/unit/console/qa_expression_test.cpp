/*
 * Evaluates script expressions against the fixture's small shop scene and compares the results
 * with literals or with each other. eval turns an expression text into an Evaluated, describe
 * turns that into the text a script author would read, and cargame::holds decides a comparison
 * between two of them. The tests keep three outcomes apart: a value, a null that carries its
 * reason, and a ScriptError for a script that is wrong in itself. A change that moves a case from
 * one outcome to another alters what scripts can rely on.
 */
#include "app/qa_expression.h"

#include <gtest/gtest.h>

#include "app/qa_compare.h"
#include "tests/unit/console/console_fixture.h"

namespace console_test {
namespace {

using cargame::describe;
using cargame::Evaluated;
using cargame::ScriptError;

// Each result is checked through its printed form, so the table fixes both which value a path
// reaches and how that value is written: objects as a path, components as path#Type, strings in
// quotes.
TEST_F(ConsoleTest, ExpressionsReachFieldsPropertiesAndObjects) {
    struct Case {
        const char* expression;
        const char* value;
    };
    // When a step finds nothing, the steps after it keep the first reason.
    // Garage@/Nowhere.Cars[0].name still says that there is no object at /Nowhere, not that Cars
    // is null. A field that is itself null, such as Garage.Unset, prints a bare null, and only the
    // next step on it adds a reason.
    const Case cases[] = {
        {"Garage", "/Shop#Garage"},
        {"Garage@/Sign", "/Sign#Garage"},
        {"Garage.CarPrice", "[100, 200, 300]"},
        {"Garage.CarPrice.length", "3"},
        {"Garage.CarPrice[2]", "300"},
        {"Garage.price_total", "600"},
        {"Garage.Cars[1].name", "\"Car1\""},
        {"Garage.Cars[1].parent.child_count", "4"},
        {"Garage.stats", "{wins: 4, best: 1.5}"},
        {"Garage.stats.best", "1.5"},
        {"Garage.scheme", "1"},
        {"Garage.Tint", "[1, 1, 1, 1]"},
        {"Garage::currentPlayer", "0"},
        {"Garage.game_object", "/Shop"},
        {"Garage.game_object.child[2].active", "false"},
        {"Garage.Panel.active_in_hierarchy", "false"},
        {"Garage.enabled", "true"},
        {"Button@/Shop/Buy.interactable", "true"},
        {"Button.on_click[0]", "/Shop#Garage.Buy 5"},
        // Inactive objects are searched too.
        {"Locker", "/Shop/Panel#Locker"},
        {"obj(/Shop).component[Garage]", "/Shop#Garage"},
        {"obj(/Shop/Panel).component[Behaviour]", "/Shop/Panel#Locker"},
        {"tag(Finish).component[Garage].Title", "\"Garage\""},
        {"scene.name", "\"Garage Scene\""},
        {"time.frame", "1"},
        // Steps that find nothing give null with the reason.
        {"Garage@/Nowhere", "null (no object at /Nowhere)"},
        {"Garage@/Shop/Car0", "null (/Shop/Car0 has no Garage)"},
        {"Garage.CarPrice[3]", "null (Garage.CarPrice has 3 elements; [3] is out of range)"},
        {"Garage.Unset", "null"},
        {"Garage.Unset.name", "null (Garage.Unset is null)"},
        {"obj(/Shop).child[9].name", "null (/Shop has 4 children; child[9] is out of range)"},
        {"obj(/Shop).component[Locker].enabled", "null (/Shop has no Locker)"},
        {"tag(Respawn)", "null (no active object is tagged Respawn)"},
        {"Garage@/Nowhere.Cars[0].name", "null (no object at /Nowhere)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(describe(eval(c.expression)), c.value);
    }
}

// The line between null and an error runs between what the scene happens to hold and what can't be
// right. CarPrice[3] on three elements is null in the test above, while CarPrice[-1] and
// CarPrice[first] throw. In the same way component[Locker] on an object without one is null, but
// component[Nope] throws.
TEST_F(ConsoleTest, UnknownNamesAndMisusedStepsAreScriptErrors) {
    for (const char* text : {
             "NoSuchClass",
             "NoSuchClass@/Shop",
             "Garage.NoField",
             "Garage::NoStatic",
             "Garage.CarPrice.size",
             "Garage.CarPrice[first]",
             "Garage.CarPrice[-1]",
             "Garage.speed[0]",
             "Garage.Title.length",
             "Garage.stats.losses",
             "obj(/Shop).nothing",
             "obj(/Shop).child",
             "obj(/Shop).component[Nope]",
             "obj.name",
             "time.scale(2)",
             "time.nothing",
             "Garage.Buy",
             "Garage(1)",
             "Garage.Title(1)",
         }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(eval(text), ScriptError);
    }
}

TEST_F(ConsoleTest, ComparisonsFollowTheirKinds) {
    using cargame::CompareOp;
    using engine::Value;
    struct Case {
        Value actual;
        CompareOp op;
        Value expected;
        bool holds;
    };
    // For vectors, Near measures the distance between the points, not each axis. An offset of 0.05
    // on all three axes is about 0.087 apart and passes at 0.1, while 0.06 on each fails. Null
    // equals only null, differs from anything else, and makes the ordering, Contains and Near rows
    // false instead of throwing.
    const Case cases[] = {
        {int32_t{3}, CompareOp::Equal, int32_t{3}, true},
        {int32_t{3}, CompareOp::Equal, 3.00005f, true},
        {int32_t{3}, CompareOp::Equal, 3.001f, false},
        {0.1f, CompareOp::NotEqual, 0.10001f, false},
        {glm::vec3(1, 2, 3), CompareOp::Equal, glm::vec3(1, 2, 3.00005f), true},
        {glm::vec3(1, 2, 3), CompareOp::Equal, glm::vec3(1, 2, 3.01f), false},
        {engine::Color{1, 0, 0, 1}, CompareOp::Equal, engine::Color{1, 0, 0, 0.99995f}, true},
        {glm::vec3(0, 0, 0), CompareOp::Near, glm::vec3(0.05f, 0.05f, 0.05f), true},
        {glm::vec3(0, 0, 0), CompareOp::Near, glm::vec3(0.06f, 0.06f, 0.06f),
         false},  // 0.104 apart
        {2.05f, CompareOp::Near, int32_t{2}, true},
        {int32_t{2}, CompareOp::Less, 2.5f, true},
        {int32_t{2}, CompareOp::GreaterEqual, int32_t{2}, true},
        {int32_t{2}, CompareOp::Greater, int32_t{2}, false},
        {std::string("Level 3 done"), CompareOp::Contains, std::string("3 d"), true},
        {std::string("Level 3 done"), CompareOp::Contains, std::string("4"), false},
        {std::string("a"), CompareOp::Equal, std::string("a"), true},
        {true, CompareOp::NotEqual, false, true},
        {std::monostate{}, CompareOp::Equal, std::monostate{}, true},
        {std::monostate{}, CompareOp::Equal, int32_t{0}, false},
        {std::monostate{}, CompareOp::NotEqual, int32_t{0}, true},
        {std::monostate{}, CompareOp::Less, int32_t{0}, false},
        {std::monostate{}, CompareOp::Contains, std::string("a"), false},
        {std::monostate{}, CompareOp::Near, int32_t{0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::value_to_string(c.actual) + " " + cargame::compare_op_text(c.op) +
                     " " + engine::value_to_string(c.expected));
        EXPECT_EQ(cargame::holds(Evaluated::of(c.actual), c.op, Evaluated::of(c.expected), 0.1),
                  c.holds);
    }
    // Pairs with no sensible answer throw, so a mistyped check can't pass for one that merely
    // failed. That covers mixed kinds, such as true against 1, and also matching kinds under an
    // operator that has no meaning for them, such as strings under Less.
    const Case incomparable[] = {
        {true, CompareOp::Equal, int32_t{1}, false},
        {std::string("1"), CompareOp::Equal, int32_t{1}, false},
        {glm::vec3(1, 2, 3), CompareOp::Equal, glm::vec2(1, 2), false},
        {glm::vec3(1, 2, 3), CompareOp::Less, glm::vec3(2, 3, 4), false},
        {std::string("a"), CompareOp::Less, std::string("b"), false},
        {int32_t{12}, CompareOp::Contains, std::string("1"), false},
        {std::string("12"), CompareOp::Contains, int32_t{1}, false},
        {true, CompareOp::Near, true, false},
    };
    for (const Case& c : incomparable) {
        SCOPED_TRACE(engine::value_to_string(c.actual) + " " + cargame::compare_op_text(c.op) +
                     " " + engine::value_to_string(c.expected));
        EXPECT_THROW(cargame::holds(Evaluated::of(c.actual), c.op, Evaluated::of(c.expected), 0.1),
                     ScriptError);
    }
}

// Garage.scheme prints as 1 in the first test, yet here it compares with its name. A plain string
// against a plain int throws above, so what eval returns has to carry more than the number.
TEST_F(ConsoleTest, EnumsCompareWithTheirNamesAndWholeArraysDoNot) {
    using cargame::CompareOp;
    EXPECT_TRUE(cargame::holds(eval("Garage.scheme"), CompareOp::Equal,
                               Evaluated::of(std::string("Tilt")), 0));
    EXPECT_FALSE(cargame::holds(eval("Garage.scheme"), CompareOp::Equal,
                                Evaluated::of(std::string("Wheel")), 0));
    // Wheel is a name of the enum that isn't the current one, so it gives false. Hover is no name
    // of it at all and throws, which catches a misspelt name even under an operator that could
    // answer false.
    EXPECT_THROW(cargame::holds(eval("Garage.scheme"), CompareOp::Equal,
                                Evaluated::of(std::string("Hover")), 0),
                 ScriptError);
    // Even an array compared with itself throws; a script has to compare its elements or its
    // length.
    EXPECT_THROW(
        cargame::holds(eval("Garage.CarPrice"), CompareOp::Equal, eval("Garage.CarPrice"), 0),
        ScriptError);
}

}  // namespace
}  // namespace console_test
