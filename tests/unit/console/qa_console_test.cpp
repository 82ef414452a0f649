/*
 * Feeds script text to the console inside the test process and checks three things: the returned
 * code, the text gathered in out, and the C++ objects of the fixture scene, which are read
 * directly and not through the console. The codes separate a script that passed, one with a
 * failure that still ran on, and one stopped by a script error. The fixture has already run one
 * frame when a test body starts, so frame counts begin at 1. Tests that look for the absence of a
 * text clear out first, and tests of the store open a second Prefs on the save folder to see what
 * reached the disk.
 */
#include "app/qa_console.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/prefs.h"
#include "tests/unit/console/console_fixture.h"

namespace console_test {
namespace {

using cargame::QaConsole;
using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(ConsoleTest, SetWritesFieldsElementsRecordsStaticsAndProperties) {
    // Two objects carry a Garage. The bare name reaches the one on /Shop, while Garage@/Sign picks
    // the other by its path.
    ASSERT_EQ(run("set Garage.CarPrice[2] 1500\n"
                  "set Garage::currentPlayer 3\n"
                  "set Garage.stats.wins 9\n"
                  "set Garage.speed 3\n"  // an int into a float
                  "set Garage.scheme \"Wheel\"\n"
                  "set Garage.Tint [1, 0, 0, 0.5]\n"
                  "set Garage.Title \"Big Shop\"\n"
                  "set Garage.Unset obj(/Shop/Car1)\n"
                  "set Garage.Panel null\n"
                  "set Garage@/Sign.enabled false\n"
                  "set Button@/Shop/Buy.interactable false\n"
                  "set obj(/Shop/Car0).active false\n"
                  "set obj(/Shop/Car1).position [1, 2, 3]\n"
                  "set time.scale 0.25\n"),
              QaConsole::kPassed)
        << out.str();
    EXPECT_EQ(garage->CarPrice, (std::vector<int32_t>{100, 200, 1500}));
    EXPECT_EQ(Garage::currentPlayer, 3);
    EXPECT_EQ(garage->stats.wins, 9);
    // The script's 3 is an integer, which a float field accepts. The reverse, 1.5 into an int
    // element, is refused in the next test.
    EXPECT_EQ(garage->speed, 3.0f);
    EXPECT_EQ(garage->scheme, Scheme::Wheel);
    EXPECT_EQ(garage->Tint, (engine::Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(garage->Title, "Big Shop");
    EXPECT_EQ(garage->Unset.get(), car1);
    EXPECT_FALSE(garage->Panel);
    EXPECT_FALSE(sign_garage->enabled());
    EXPECT_FALSE(buy->interactable());
    EXPECT_FALSE(car0->active_self());
    EXPECT_EQ(car1->transform().position(), glm::vec3(1, 2, 3));
    // Exact comparison is sound because 0.25 has an exact float representation.
    EXPECT_EQ(app.world().time_state().time_scale, 0.25f);
}

// A set that can never be right, such as a wrong type or a read-only name, is a script error. One
// that depends on the state of the scene, such as an index past the end or an absent object, is
// only a failure.
TEST_F(ConsoleTest, SetsThatCannotBeDoneChangeNothing) {
    struct Case {
        const char* script;
        int exit_code;
        const char* says = "";
    };
    const Case cases[] = {
        {"set Garage.CarPrice[2] 1.5", QaConsole::kScriptError},  // a float into an int
        {"set Garage.CarPrice 1", QaConsole::kScriptError},       // a whole array
        {"set Garage.Title 3", QaConsole::kScriptError},
        {"set Garage.scheme \"Hover\"", QaConsole::kScriptError},
        // Refused as a scene file refuses them.
        {"set Garage.scheme 7", QaConsole::kScriptError,
         "7 is not a value of this enum (Touch, Tilt, Wheel)"},
        {"set Garage.Tint [2, 0, 0, 1]", QaConsole::kScriptError,
         "colour channels go from 0 to 1, found 2"},
        {"set Garage.Panel Garage.Title", QaConsole::kScriptError},
        {"set Garage.price_total 3", QaConsole::kScriptError},  // read-only
        {"set obj(/Shop).active_in_hierarchy false", QaConsole::kScriptError},
        {"set obj(/Shop).name null", QaConsole::kScriptError},
        {"set obj(/Shop).active 1", QaConsole::kScriptError},
        {"set time.scale -1", QaConsole::kScriptError},
        {"set time.game 3", QaConsole::kScriptError},
        {"set Garage.CarPrice[7] 1", QaConsole::kFailed},  // out of range
        {"set Garage@/Nowhere.Title \"x\"", QaConsole::kFailed},
        {"set Garage.Title Garage@/Nowhere.Title", QaConsole::kFailed},
    };
    // Nothing is reset between the cases, so the checks after the loop catch a partial write left
    // by an earlier one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(run(c.script), c.exit_code) << out.str();
        EXPECT_THAT(out.str(), HasSubstr(c.says));
    }
    // The array also keeps its length of 3: writing to index 7 does not grow it.
    EXPECT_EQ(garage->CarPrice, (std::vector<int32_t>{100, 200, 300}));
    EXPECT_EQ(garage->Title, "Garage");
    EXPECT_EQ(garage->Panel.get(), panel);
    EXPECT_EQ(garage->scheme, Scheme::Tilt);
    EXPECT_EQ(garage->Tint, engine::Color{});
    EXPECT_TRUE(shop->active_self());
    EXPECT_EQ(app.world().time_state().time_scale, 1.0f);
}

TEST_F(ConsoleTest, FailedExpectationsAreListedAndTheScriptGoesOn) {
    const int code =
        run("expect Garage.CarPrice[1] == 200\n"
            "# a comment line\n"
            "expect Garage.CarPrice[1] == 250\n"
            "expect Garage.CarPrice[0] == Garage@/Sign.CarPrice[1]\n"
            "set Garage.Title \"after\"\n"
            "expect Garage@/Nowhere.Title == \"x\"\n");
    EXPECT_EQ(code, QaConsole::kFailed);
    EXPECT_EQ(garage->Title, "after");
    const std::string text = out.str();
    EXPECT_THAT(text, HasSubstr("line 1: ok: expect Garage.CarPrice[1] == 200"));
    EXPECT_THAT(
        text,
        HasSubstr("line 3: FAIL: expect Garage.CarPrice[1] == 250: Garage.CarPrice[1] is 200\n"));
    EXPECT_THAT(text,
                HasSubstr("line 4: FAIL: expect Garage.CarPrice[0] == Garage@/Sign.CarPrice[1]: "
                          "Garage.CarPrice[0] is 100, Garage@/Sign.CarPrice[1] is 200\n"));
    // An absent object makes the expression null instead of raising an error, and the reason is
    // added in brackets.
    EXPECT_THAT(
        text,
        HasSubstr(
            "line 6: FAIL: expect Garage@/Nowhere.Title == \"x\": Garage@/Nowhere.Title is null "
            "(no object at /Nowhere)\n"));
    EXPECT_THAT(text, HasSubstr("script failed: 3 of 4 expectations failed:\n  line 3: "));
}

TEST_F(ConsoleTest, ScriptErrorsStopTheScriptAndNameTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    // An unknown command is found before anything runs.
    EXPECT_EQ(run("set Garage.Title \"a\"\n\njump 3\n"), QaConsole::kScriptError);
    EXPECT_THAT(out.str(), HasSubstr("line 3: ERROR: unknown command \"jump\""));
    EXPECT_EQ(garage->Title, "Garage");
    const Case cases[] = {
        {"set Garage.Title \"a\"\nexpect Garag.Title == 1\nset Garage.Title \"b\"\n",
         "line 2: ERROR: unknown name"},
        {"set Garage.Title \"a\"\nexpect Garage.Title == \"x\" within 2\nset Garage.Title \"b\"\n",
         "line 2: ERROR: within goes only with ~"},
        {"set Garage.Title \"a\"\nrun soon\nset Garage.Title \"b\"\n",
         "line 2: ERROR: seconds must be a number"},
        {"set Garage.Title \"a\"\nexpect Garage.Title > 3\nset Garage.Title \"b\"\n",
         "line 2: ERROR: cannot compare"},
        {"set Garage.Title \"a\"\nload\nset Garage.Title \"b\"\n",
         "line 2: ERROR: load needs a scene name"},
        {"set Garage.Title \"a\"\nload No Such Scene\nset Garage.Title \"b\"\n",
         "line 2: ERROR: scene \"No Such Scene\" could not be loaded"},
        {"set Garage.Title \"a\"\nexpect Garage.speed == 1e400\nset Garage.Title \"b\"\n",
         "line 2: ERROR: \"1e400\" is out of the range of a float"},
        {"set Garage.Title \"a\"\npref string Motto \"abc # no comment\nset Garage.Title \"b\"\n",
         "line 2: ERROR: a text that starts with a double quote must end with one: "
         "\"\\\"abc # no comment\""},
        {"set Garage.Title \"a\"\nframes 10000001\nset Garage.Title \"b\"\n",
         "line 2: ERROR: 10000001 frames is more than the 10000000 frames one command may run"},
        {"set Garage.Title \"a\"\nrun 1e400\nset Garage.Title \"b\"\n",
         "line 2: ERROR: seconds is out of range: \"1e400\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        garage->Title = "Garage";
        EXPECT_EQ(run(c.script), QaConsole::kScriptError);
        EXPECT_THAT(out.str(), HasSubstr(c.message));
        EXPECT_THAT(out.str(), HasSubstr("script stopped by the error above"));
        // This also needs the scene to survive a failed load, since garage points into it.
        EXPECT_EQ(garage->Title, "a");
    }
}

// Covers three ways to name the target: the bare class, a class at a path, and a component reached
// through its object.
TEST_F(ConsoleTest, CallRunsRegisteredOperationsWithTheirArgument) {
    ASSERT_EQ(run("call Garage.Buy 2\n"
                  "call Garage@/Sign.Rename \"Sign Shop\"\n"
                  "call obj(/Shop).component[Garage].Reset\n"),
              QaConsole::kPassed)
        << out.str();
    EXPECT_EQ(garage->bought, (std::vector<int32_t>{2}));
    EXPECT_EQ(sign_garage->Title, "Sign Shop");
    EXPECT_TRUE(garage->CarPrice.empty());

    // A missing or mistyped argument and an unknown operation are script errors, while an absent
    // object is only a failure. The list checked after these calls must still be {2}, so none of
    // them reached Buy.
    EXPECT_EQ(run("call Garage.Buy"), QaConsole::kScriptError);
    EXPECT_THAT(out.str(), HasSubstr("Garage.Buy takes int argument, not none"));
    EXPECT_EQ(run("call Garage.Buy true"), QaConsole::kScriptError);
    EXPECT_EQ(run("call Garage.Sell 1"), QaConsole::kScriptError);
    EXPECT_EQ(run("call obj(/Shop).Buy 1"), QaConsole::kScriptError);
    EXPECT_EQ(run("call Garage@/Nowhere.Buy 1"), QaConsole::kFailed);
    EXPECT_EQ(garage->bought, (std::vector<int32_t>{2}));
    // An operation that throws is the game's fault: a failure, and the script goes on.
    EXPECT_EQ(run("call Garage.Explode\ncall Garage.Buy 3"), QaConsole::kFailed);
    EXPECT_THAT(out.str(), HasSubstr("FAIL: call Garage.Explode: Garage.Explode threw: boom"));
    // The 3 was added by the line after Explode, so the exception did not end the script.
    EXPECT_EQ(garage->bought, (std::vector<int32_t>{2, 3}));
}

TEST_F(ConsoleTest, ClickRunsBindingsOnlyOfAButtonThatCanBePressed) {
    EXPECT_EQ(run("click /Shop/Buy"), QaConsole::kPassed) << out.str();
    // The click command names no argument. The 5 comes from the binding that the fixture put on
    // the button.
    EXPECT_EQ(garage->bought, (std::vector<int32_t>{5}));
    struct Case {
        const char* setup;
        const char* why;
    };
    const Case cases[] = {
        {"set Button.interactable false", "is not interactable"},
        {"set Button.enabled false", "is disabled"},
        {"set obj(/Shop).active false", "is not active in the hierarchy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setup);
        ASSERT_EQ(run(c.setup), QaConsole::kPassed) << out.str();
        EXPECT_EQ(run("click /Shop/Buy"), QaConsole::kFailed);
        EXPECT_THAT(out.str(), HasSubstr(c.why));
        // All three switches are restored whichever one the case changed, so that each case has a
        // single cause of refusal. After the last case the Button lines run while /Shop is still
        // inactive, so the bare name has to find a button in an inactive branch too.
        ASSERT_EQ(run("set Button.interactable true\nset Button.enabled true\nset "
                      "obj(/Shop).active true"),
                  QaConsole::kPassed);
    }
    EXPECT_EQ(run("click /Shop/Car0"), QaConsole::kFailed);
    EXPECT_THAT(out.str(), HasSubstr("/Shop/Car0 has no Button"));
    EXPECT_EQ(run("click /Shop/Nothing"), QaConsole::kFailed);
    // The single 5 is from the first click, so no refused click ran the binding.
    EXPECT_EQ(garage->bought, (std::vector<int32_t>{5}));
}

TEST_F(ConsoleTest, ClickTapsThroughThePointerAndNamesWhatCaughtTheTap) {
    ASSERT_EQ(run("set obj(/Cover).active true"), QaConsole::kPassed);
    EXPECT_EQ(run("click /Shop/Buy"), QaConsole::kFailed);
    // The button fills the screen and is tapped at its centre. With a width of 1280 the sheet
    // covers x from 0 to 768, which includes 640, and its canvas has the higher sort order, so it
    // receives the tap.
    EXPECT_THAT(out.str(), HasSubstr("/Cover/Sheet caught the tap on /Shop/Buy at (640, 360)"));
    EXPECT_TRUE(garage->bought.empty());
    // A button no player can reach is still pressed directly by `invoke`.
    EXPECT_EQ(run("invoke /Shop/Buy"), QaConsole::kPassed) << out.str();
    EXPECT_EQ(garage->bought, (std::vector<int32_t>{5}));
    // The invoke command skips the pointer but not the state of the button.
    EXPECT_EQ(run("set Button.interactable false\ninvoke /Shop/Buy"), QaConsole::kFailed);
    EXPECT_THAT(out.str(), HasSubstr("is not interactable"));
    ASSERT_EQ(run("set Button.interactable true\nset obj(/Cover).active false"),
              QaConsole::kPassed);
    EXPECT_EQ(run("click /Shop/Buy"), QaConsole::kPassed) << out.str();
    // One 5 is from invoke and one from the click after the cover was removed. The blocked click
    // added nothing.
    EXPECT_EQ(garage->bought, (std::vector<int32_t>{5, 5}));
    // A button outside every screen canvas cannot be tapped.
    ASSERT_EQ(run("set obj(/Shop).component[Canvas].enabled false"), QaConsole::kPassed);
    EXPECT_EQ(run("click /Shop/Buy"), QaConsole::kFailed);
    EXPECT_THAT(out.str(), HasSubstr("/Shop/Buy is not drawn on a screen canvas"));
}

TEST_F(ConsoleTest, UntilRunsFramesUntilItHoldsOrTheTimeIsUp) {
    // Counts are taken relative to this value because the fixture's own frame has already updated
    // the garage.
    const int32_t before = garage->updates;
    EXPECT_EQ(run("until Garage.updates >= " + std::to_string(before + 30) + " within 1"),
              QaConsole::kPassed)
        << out.str();
    // Equality, not just at least 30 more, shows that until checks after each frame and stops at
    // the first one where the condition holds.
    EXPECT_EQ(garage->updates, before + 30);
    EXPECT_THAT(out.str(), HasSubstr("(after 30 frames)"));
    // Already true: no frame runs.
    EXPECT_EQ(run("until Garage.updates > 0"), QaConsole::kPassed);
    EXPECT_EQ(garage->updates, before + 30);

    EXPECT_EQ(run("step 0.1\nuntil Garage.updates < 0 within 2\nset Garage.Title \"went on\""),
              QaConsole::kFailed);
    // At 0.1 s a frame, 2 seconds allow 20 frames, which on top of the earlier 30 makes 50.
    // Running out of time is a failure and not an error, so the following set still runs.
    EXPECT_EQ(garage->updates, before + 50);
    EXPECT_THAT(out.str(), HasSubstr("still not so after 20 frames: Garage.updates is " +
                                     std::to_string(before + 50)));
    EXPECT_EQ(garage->Title, "went on");
}

TEST_F(ConsoleTest, RunFramesAndStepAdvanceTime) {
    ASSERT_EQ(run("step 0.02\nrun 1\nframes 5\nstep 0.25\nrun 0.3\n"), QaConsole::kPassed)
        << out.str();
    // 1 frame at start, then 50 + 5 of 0.02 s and 2 of 0.25 s (covering 0.3 s).
    EXPECT_EQ(app.world().time_state().frame_count, 58);
    // The first frame took 1/60 s, then 55 frames of 0.02 s make 1.1 s and two of 0.25 s make 0.5
    // s. The tolerance absorbs rounding from adding many small steps.
    EXPECT_NEAR(app.world().time_state().unscaled_time, 1.0 / 60 + 1.1 + 0.5, 1e-9);
    EXPECT_EQ(run("step 0"), QaConsole::kScriptError);
    EXPECT_EQ(run("frames -1"), QaConsole::kScriptError);
    // Even at 0.25 s a frame this would be 4e12 frames, far beyond the 10000000 that one command
    // may run.
    EXPECT_EQ(run("run 1e12"), QaConsole::kScriptError);
}

// Here the game asks to quit through the platform, unlike the quit command of the next test, which
// ends the script. The frame number 5 is the fixture's frame plus 1 and 3 from the script.
TEST_F(ConsoleTest, QuitByTheGameFlushesTheStoreAndTheScriptGoesOn) {
    ASSERT_EQ(run("pref int UserMoney 2500\n"
                  "expect app.quit_requested == false\n"
                  "call Garage.Quit\n"
                  "frames 1\n"
                  "expect app.quit_requested == true\n"
                  "frames 3\n"
                  "expect time.frame == 5\n"),
              QaConsole::kPassed)
        << out.str();
    // A separate Prefs object reads the file, so the value cannot come from the memory of the
    // running application.
    engine::Prefs reread(save.path());
    EXPECT_EQ(reread.get_int("UserMoney"), 2500);
}

TEST_F(ConsoleTest, QuitFlushesTheStoreAndEndsTheScript) {
    // The last line could only fail, so a passed result shows that nothing after quit is run.
    EXPECT_EQ(run("pref string PlayerName \"Ann Lee\"\n"
                  "quit\n"
                  "expect 1 == 2\n"),
              QaConsole::kPassed)
        << out.str();
    EXPECT_TRUE(app.quit_requested());
    engine::Prefs reread(save.path());
    EXPECT_EQ(reread.get_string("PlayerName"), "Ann Lee");
}

TEST_F(ConsoleTest, QuitSaysSoWhenTheStoreCouldNotBeSaved) {
    // This first quit must leave no file called prefs.json, or creating folders beneath that name
    // would throw.
    ASSERT_EQ(run("quit\n"), QaConsole::kPassed) << out.str();
    EXPECT_THAT(out.str(), HasSubstr("quit: the store is flushed"));
    // A folder where the store's file goes: no save can replace it.
    std::filesystem::create_directories(save.path() / "prefs.json" / "in the way");
    // The first quit printed that the store is flushed. That text has to go before the test can
    // check that the second one does not claim it.
    out.str("");
    EXPECT_EQ(run("pref int UserMoney 5\nquit\n"), QaConsole::kFailed) << out.str();
    EXPECT_THAT(out.str(), HasSubstr("line 2: FAIL: quit: the store could not be saved: "));
    EXPECT_THAT(out.str(), Not(HasSubstr("the store is flushed")));
}

TEST_F(ConsoleTest, BackgroundFlushesTheStore) {
    ASSERT_EQ(run("pref int Level 7\nbackground\n"), QaConsole::kPassed) << out.str();
    // The temporary Prefs reads the folder anew while the application is still running, so the
    // write happened at background and not at exit.
    EXPECT_EQ(engine::Prefs(save.path()).get_int("Level"), 7);
    EXPECT_TRUE(app.platform().in_background());
    ASSERT_EQ(run("foreground"), QaConsole::kPassed);
    EXPECT_FALSE(app.platform().in_background());
}

TEST_F(ConsoleTest, PrefCommandsAndRoots) {
    // A key with a space is quoted in the command but stands bare inside pref.string(). Quotes in
    // the middle of a value are kept as they are, since only one at its start opens a quoted text.
    ASSERT_EQ(run("pref int UserMoney -20\n"
                  "pref string \"Player Name\" Ann \"the\" Driver\n"
                  "pref string Empty \"\"\n"
                  "expect pref.int(UserMoney) == -20\n"
                  "expect pref.string(Player Name) == \"Ann \\\"the\\\" Driver\"\n"
                  "expect pref.has(Empty) == true\n"
                  "expect pref.has(Other) == false\n"),
              QaConsole::kPassed)
        << out.str();
    EXPECT_EQ(app.prefs().get_string("Empty", "unset"), "");
    // 3000000000 is refused because it exceeds 2147483647, the largest 32-bit int. The other rows
    // lack a part, have one too many, name an unsupported type or leave a quote open.
    for (const char* bad :
         {"pref int", "pref int Key", "pref int Key 1.5", "pref int Key 3000000000",
          "pref int Key 1 2", "pref string Key", "pref float Key 1", "pref",
          "pref string Key \"abc", "pref string Key \"", "pref string Key \"abc\" def"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(run(bad), QaConsole::kScriptError);
    }
    // No refused command may store part of its input under the key.
    EXPECT_FALSE(app.prefs().has_key("Key"));
}

TEST_F(ConsoleTest, LogExpectationsLookAtLinesSinceTheLastClear) {
    // The text to look for may be bare or quoted. The complaint is a warning, so log.error lacks
    // it while the plain log has it until the clear.
    ASSERT_EQ(run("call Garage.Complain\n"
                  "expect log has garage is closed\n"
                  "expect log.warning has \"is closed\"\n"
                  "expect log.error lacks garage\n"
                  "log clear\n"
                  "expect log lacks garage\n"),
              QaConsole::kPassed)
        << out.str();
    EXPECT_THAT(out.str(), HasSubstr("W the garage is closed\n"));
    // The clear still holds in a later script: the complaint from the first run is not found
    // again.
    EXPECT_EQ(run("expect log has garage"), QaConsole::kFailed);
    EXPECT_THAT(out.str(), HasSubstr("no line contains \"garage\""));
    // Both expectations fail, for opposite reasons: the new complaint is not an error, yet it is
    // in the log again. The total of 2 leaves out the expectations of earlier scripts.
    EXPECT_EQ(run("call Garage.Complain\nexpect log.error has garage\nexpect log lacks garage"),
              QaConsole::kFailed);
    EXPECT_THAT(out.str(), HasSubstr("2 of 2 expectations failed"));
}

TEST_F(ConsoleTest, PrintShowsTheValue) {
    // Indices start at 0, so child[1] is Car1, the second child made. Printing an absent object
    // shows null with the reason and still passes.
    ASSERT_EQ(run("print Garage.CarPrice\nprint obj(/Shop).child[1]\nprint Garage@/Nowhere\n"),
              QaConsole::kPassed);
    EXPECT_THAT(out.str(), HasSubstr("line 1: Garage.CarPrice = [100, 200, 300]\n"));
    EXPECT_THAT(out.str(), HasSubstr("line 2: obj(/Shop).child[1] = /Shop/Car1\n"));
    EXPECT_THAT(out.str(), HasSubstr("line 3: Garage@/Nowhere = null (no object at /Nowhere)\n"));
    EXPECT_EQ(run("print"), QaConsole::kScriptError);
    EXPECT_EQ(run("print Garage Garage"), QaConsole::kScriptError);
}

TEST_F(ConsoleTest, TextsShownCannotForgeLines) {
    // The value is stored directly, so it holds real line breaks. Printed raw, its second line
    // would pass for a result of the console and its third for a log line.
    app.prefs().set_string("Motto", "fine\nline 9: ok: forged\nI forged");
    // Each script shows the text through another message: print, set, an expectation that holds,
    // one that fails against a literal, and one that fails with the text on the right side.
    const char* scripts[] = {
        "print pref.string(Motto)",
        "set Garage.Title pref.string(Motto)",
        "expect pref.string(Motto) contains \"fine\"",
        "expect pref.string(Motto) == \"other\"",
        "pref string Motto2 \"\"\nexpect pref.string(Motto2) == pref.string(Motto)",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        // Without clearing, the escaped text of an earlier script could satisfy the check for this
        // one.
        out.str("");
        // The code is ignored because some of these scripts pass and others fail; only the output
        // matters here.
        run(script);
        EXPECT_THAT(out.str(), HasSubstr("fine\\nline 9: ok: forged\\nI forged"));
        EXPECT_THAT(out.str(), Not(HasSubstr("\nline 9: ok: forged")));
        EXPECT_THAT(out.str(), Not(HasSubstr("\nI forged")));
    }
}

TEST_F(ConsoleTest, AnErrorQuotesAShortEscapedExcerptOfItsLine) {
    const std::string junk(100'000, 'x');
    // The long text is placed so that it ends up in different errors: as a command, a name, an
    // unclosed list, trailing text, an unclosed quote and a bad number. The last one also carries
    // an escape character that a terminal would act on.
    const std::string scripts[] = {
        junk + " 1",
        "expect " + junk + " == 1",
        "set Garage.Title [" + junk,
        "expect Garage.Title == \"a\" " + junk,
        "pref string Key \"" + junk,
        "frames 1\x1b[2J" + junk,
    };
    for (const std::string& script : scripts) {
        // The trace is cut to 30 characters, since a failure would otherwise print the whole
        // 100000.
        SCOPED_TRACE(script.substr(0, 30));
        out.str("");
        EXPECT_EQ(run(script), QaConsole::kScriptError);
        // The bound covers the complete output, including the closing summary, and not just the
        // quoted excerpt.
        EXPECT_LT(out.str().size(), 500u) << out.str().substr(0, 1000);
        EXPECT_THAT(out.str(), HasSubstr("ERROR: "));
        EXPECT_THAT(out.str(), Not(HasSubstr("\x1b")));
    }
}

TEST_F(ConsoleTest, AScriptFileIsReadOnlyWhenRegularAndWithinTheBound) {
    const std::filesystem::path fifo = save.path() / "script.fifo";
    // Opening a pipe that has no writer normally blocks, so a console that simply opened it would
    // hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path large = save.path() / "large.qa";
    std::ofstream(large) << "frames 1\n";
    // Growing a file with resize_file fills it with zero bytes, so the size is reached without
    // writing megabytes. This one is a single byte over the limit.
    std::filesystem::resize_file(large, QaConsole::kMaxScriptBytes + 1);
    const std::filesystem::path fits = save.path() / "fits.qa";
    std::ofstream(fits) << "frames 1\n";
    std::filesystem::resize_file(fits, QaConsole::kMaxScriptBytes);
    struct Case {
        std::filesystem::path file;
        int exit_code;
        const char* output;
    };
    // The file of exactly the permitted size is read, which shows in its different error: the zero
    // bytes after the first line are taken as an unknown command.
    const Case cases[] = {
        {"/dev/zero", QaConsole::kScriptError,
         "ERROR: the script /dev/zero is not a regular file\n"},
        {fifo, QaConsole::kScriptError, "is not a regular file\n"},
        {large, QaConsole::kScriptError, "is larger than the 4 MB a script may take\n"},
        {save.path() / "missing.qa", QaConsole::kScriptError, "missing.qa is missing\n"},
        {fits, QaConsole::kScriptError, "unknown command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        out.str("");
        EXPECT_EQ(console.run_file(c.file), c.exit_code);
        EXPECT_THAT(out.str(), HasSubstr(c.output));
    }
}

TEST_F(ConsoleTest, LaterPackagesAddCommandsAndRootsByName) {
    // Both names must be unknown at first, so that the later pass can only come from the two
    // registrations.
    EXPECT_EQ(run("blimp speed 80"), QaConsole::kScriptError);
    EXPECT_EQ(run("expect blimp.altitude == 0"), QaConsole::kScriptError);
    int32_t held_speed = 0;
    // The handler writes to a local variable by reference, so it may run only while this test body
    // does. Its ScriptError is the way a command reports wrong usage. The std::get works because
    // 80 is read as an integer; a fraction would hold another type and make it throw.
    console.add_command("blimp", [&](const cargame::ScriptLine& line) {
        cargame::TermReader reader(line.args);
        if (reader.next() != "speed") throw cargame::ScriptError("blimp speed <kmh>");
        held_speed = std::get<int32_t>(cargame::parse_number(reader.next()));
    });
    console.add_root("blimp.altitude",
                     [](const std::string&) { return cargame::Evaluated::of(int32_t{2}); });
    EXPECT_EQ(run("blimp speed 80\nexpect blimp.altitude == 2"), QaConsole::kPassed) << out.str();
    EXPECT_EQ(held_speed, 80);
}

}  // namespace
}  // namespace console_test
