/*
 * Checks that logged events end up as JSON lines in the output folder and as counts per name.
 * Tests usually set the folder, log some events and read the file back through read_events. The
 * sequence number and the count move together: refused names and failed writes advance neither,
 * while events logged before a folder is set advance both. The captured log is part of the
 * contract, since success is silent and each kind of failure has its own number of warnings or
 * errors.
 */
#include "packages/analytics/analytics.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/unit/analytics/analytics_fixture.h"

namespace analytics_test {
namespace {

using analytics::Analytics;

using AnalyticsEvents = AnalyticsTest;

TEST_F(AnalyticsEvents, EventsAreAppendedAsJsonLinesAndCounted) {
    // The temporary stream closes at the end of this statement, so the older line is on disk
    // before the service first opens the file.
    std::ofstream(events_file()) << R"({"event":"Game_Started","time":"earlier","seq":1})" << '\n';
    Analytics::set_output_folder(folder());
    Analytics::log_event("Game_Started");
    Analytics::log_event("Level_1");
    Analytics::log_event("Game_Started");

    const std::vector<nlohmann::json> events = read_events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["time"], "earlier");  // an earlier run's line is kept
    const char* iso8601 = "[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}[.][0-9]{3}Z";
    const char* names[] = {"Game_Started", "Level_1", "Game_Started"};
    for (int i = 0; i < 3; ++i) {
        // Skips the older line. Numbering starts at 1 for this run and does not go on from the seq
        // already in the file, so two lines here carry seq 1.
        const nlohmann::json& e = events[i + 1];
        EXPECT_EQ(e.size(), 3u) << e;
        EXPECT_EQ(e["event"], names[i]);
        EXPECT_EQ(e["seq"], i + 1);
        ASSERT_TRUE(e["time"].is_string()) << e;
        EXPECT_THAT(e["time"].get<std::string>(), ::testing::MatchesRegex(iso8601)) << e;
    }
    EXPECT_EQ(Analytics::events_logged("Game_Started"), 2);
    EXPECT_EQ(Analytics::events_logged("Level_1"), 1);
    EXPECT_EQ(Analytics::events_logged("Level_2"), 0);
    EXPECT_EQ(log_.lines().size(), 0u);

    Analytics::reset();
    EXPECT_EQ(Analytics::events_logged("Game_Started"), 0);
}

TEST_F(AnalyticsEvents, NamesOutsideTheRulesAreRefusedWithOneErrorEach) {
    Analytics::set_output_folder(folder());
    // The names fail for being empty, for a wrong first character, for a forbidden character or
    // for length, 41 being one too many. The last gives its length of 5 because a plain literal
    // would stop at the NUL and leave the valid name "Nul".
    const std::string refused[] = {
        "",
        "1st_level",
        "_start",
        "Game Started",
        "Game-Started",
        "Line\nE forged",
        "Caf\xc3\xa9",
        std::string(41, 'a'),
        std::string("Nul\0l", 5),
    };
    for (const std::string& name : refused) {
        // Cleared for each name, so that the count of 1 belongs to that name alone.
        log_.clear();
        Analytics::log_event(name);
        EXPECT_EQ(log_.count(engine::LogLevel::Error), 1) << name;
        EXPECT_EQ(Analytics::events_logged(name), 0) << name;
    }
    // The refused name is escaped, so it cannot end the log line early.
    log_.clear();
    Analytics::log_event("Line\nE forged");
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(log_.lines()[0].text.find('\n'), std::string::npos);
    // Refused names do not even create the file.
    EXPECT_FALSE(std::filesystem::exists(events_file()));

    // The accepted edges: a single letter, digits and an underscore after the first character, and
    // the full 40 characters.
    for (const std::string& name : {std::string("a"), std::string("Z9_"), std::string(40, 'b')})
        Analytics::log_event(name);
    EXPECT_EQ(read_events().size(), 3u);
}

TEST_F(AnalyticsEvents, WithoutAFolderEventsAreCountedWithOneWarning) {
    Analytics::log_event("Game_Started");
    Analytics::log_event("Game_Started");
    EXPECT_EQ(Analytics::events_logged("Game_Started"), 2);
    // Two events but one warning: a missing folder is reported once, unlike a failed write, which
    // is reported each time.
    EXPECT_EQ(log_.count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(log_.count(engine::LogLevel::Error), 0);

    // Once the folder is known the sequence goes on from the counted events.
    Analytics::set_output_folder(folder());
    Analytics::log_event("Game_Started");
    const std::vector<nlohmann::json> events = read_events();
    ASSERT_EQ(events.size(), 1u);
    // Two events were counted without being written, so the first line in the file has number 3.
    EXPECT_EQ(events[0]["seq"], 3);
}

TEST_F(AnalyticsEvents, AFailedWriteIsAnErrorEachTimeAndIsNotCounted) {
    // A plain file where the folder should be: unwritable even for root.
    const std::filesystem::path not_a_folder = folder() / "save";
    std::ofstream(not_a_folder) << "x";
    Analytics::set_output_folder(not_a_folder);
    Analytics::log_event("Game_Started");
    Analytics::log_event("Game_Started");
    EXPECT_EQ(log_.count(engine::LogLevel::Error), 2);
    // The error must name the path, so that whoever reads the log can tell which folder is at
    // fault.
    EXPECT_TRUE(log_.has(engine::LogLevel::Error, not_a_folder.string()));
    EXPECT_EQ(Analytics::events_logged("Game_Started"), 0);

    Analytics::set_output_folder(folder());
    Analytics::log_event("Game_Started");
    const std::vector<nlohmann::json> events = read_events();
    ASSERT_EQ(events.size(), 1u);
    // The two failed writes used up no numbers, so the first event that is really written gets 1.
    EXPECT_EQ(events[0]["seq"], 1);
    EXPECT_EQ(Analytics::events_logged("Game_Started"), 1);
}

// Something planted at the file's name is replaced by the game's own file:
// a link's target is never written, and a FIFO does not hang the game.
TEST_F(AnalyticsEvents, ALinkOrFifoAtTheFilesNameIsReplacedNotWrittenThrough) {
    const std::filesystem::path victim = folder() / "victim.txt";
    std::ofstream(victim) << "precious\n";
    // Kept as functions because each plant has to wait until its round has cleared the name. A
    // failed ASSERT_EQ leaves only the lambda it is in, not the test.
    const std::function<void()> plants[] = {
        [&] { std::filesystem::create_symlink(victim, events_file()); },
        [&] { std::filesystem::create_hard_link(victim, events_file()); },
        [&] { ASSERT_EQ(::mkfifo(events_file().c_str(), 0600), 0); },
    };
    for (const std::function<void()>& plant : plants) {
        // The reset makes this round start over with counts and file, and the name must be free
        // because creating a link fails on an existing one. In the first round there is nothing to
        // remove, which is not an error.
        Analytics::reset();
        std::filesystem::remove(events_file());
        plant();
        Analytics::set_output_folder(folder());
        Analytics::log_event("Game_Started");
        EXPECT_EQ(log_.lines().size(), 0u);
        // symlink_status looks at the name itself without following it, so a link left in place
        // would show. A hard link also looks like a regular file; that case is caught by the
        // single line expected below and by the victim's text.
        EXPECT_TRUE(
            std::filesystem::is_regular_file(std::filesystem::symlink_status(events_file())));
        ASSERT_EQ(read_events().size(), 1u);
        std::ifstream in(victim);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious\n");
    }
}

using AnalyticsThreads = AnalyticsTest;

TEST_F(AnalyticsThreads, EventsFromManyThreadsLandAsWholeLinesInSequence) {
    constexpr int kThreads = 6;
    constexpr int kEvents = 150;
    Analytics::set_output_folder(folder());
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            // Each thread has its own name, so a lost or doubled event can be traced to its thread
            // by the counts below.
            const std::string name = "Thread_" + std::to_string(t);
            for (int i = 0; i < kEvents; ++i) Analytics::log_event(name);
        });
    for (std::thread& t : threads) t.join();

    const std::vector<nlohmann::json> events = read_events();
    ASSERT_EQ(events.size(), static_cast<size_t>(kThreads * kEvents));
    std::map<std::string, int> per_name;
    for (size_t i = 0; i < events.size(); ++i) {
        // The 900 lines must carry 1 to 900 in file order. That holds only if taking a number and
        // appending the line happen as one step; otherwise a later number could land first.
        EXPECT_EQ(events[i]["seq"], i + 1);
        ++per_name[events[i]["event"].get<std::string>()];
    }
    for (int t = 0; t < kThreads; ++t) {
        const std::string name = "Thread_" + std::to_string(t);
        EXPECT_EQ(per_name[name], kEvents) << name;
        EXPECT_EQ(Analytics::events_logged(name), kEvents) << name;
    }
}

}  // namespace
}  // namespace analytics_test
