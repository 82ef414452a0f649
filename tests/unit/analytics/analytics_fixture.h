#pragma once
// A fresh analytics service per test: clock at 0, no pending service tasks,
// default outcome, no counts, and a temporary save folder to write into.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/service_thread.h"
#include "packages/analytics/analytics.h"

namespace analytics_test {

class AnalyticsTest : public ::testing::Test {
  protected:
    AnalyticsTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "cargame-analytics-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        engine::Log::set_print(false);
        engine::ServiceThread::instance().reset();
        analytics::Analytics::reset();
    }
    ~AnalyticsTest() override {
        engine::ServiceThread::instance().reset();
        analytics::Analytics::reset();
        engine::Log::set_print(true);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    const std::filesystem::path& folder() const { return folder_; }
    std::filesystem::path events_file() const { return folder_ / analytics::Analytics::kFileName; }

    // Every line of the events file, each parsed; a line that is not JSON fails the test.
    std::vector<nlohmann::json> read_events() const {
        std::vector<nlohmann::json> events;
        std::ifstream in(events_file());
        std::string line;
        while (std::getline(in, line)) {
            nlohmann::json parsed = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(parsed.is_discarded()) << "not a JSON line: " << line;
            events.push_back(std::move(parsed));
        }
        return events;
    }

    engine::LogCapture log_;

  private:
    std::filesystem::path folder_;
};

}  // namespace analytics_test
