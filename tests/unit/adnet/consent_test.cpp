/*
 * Follows the consent steps, from refreshing the information to showing the form, and then the
 * start of the network itself. Most tests go through refresh_then_form, which asks for the form
 * from inside the answer to the update, and outcome turns each optional error into a note ending
 * in "ok" or "error". The notes reach events_ when run() drains the queue. The network's own
 * status and form count are checked beside them, since "form ok" alone does not prove that a form
 * was shown.
 */
#include <gmock/gmock.h>

#include "packages/adnet/consent_form.h"
#include "packages/adnet/consent_information.h"
#include "packages/adnet/mobile_ads.h"
#include "tests/unit/adnet/adnet_fixture.h"

namespace adnettest {
namespace {

using adnet::ConsentStatus;
using ::testing::ElementsAre;

using Consent = AdnetTest;

// Notes "update ok" / "update error" and "form ok" / "form error" on the main thread.
auto outcome(AdnetTest& t, std::string step) {
    // note() only builds a handler; the trailing () calls it at once, which posts the text. The
    // step is captured by value because the answer comes after outcome() has returned.
    return
        [&t, step](std::optional<adnet::FormError> e) { t.note(step + (e ? " error" : " ok"))(); };
}

void refresh_then_form(AdnetTest& t, bool under_age = false) {
    // The form has to wait for the update's answer, because asking before a refresh is an error. A
    // failed update ends the chain, leaving "update error" as the single event.
    adnet::ConsentInformation::update({under_age}, [&t](std::optional<adnet::FormError> e) {
        outcome(t, "update")(e);
        if (!e) adnet::ConsentForm::load_and_show_if_required(outcome(t, "form"));
    });
}

TEST_F(Consent, TheFormShowsOnlyWhenRequiredAndTheAnswerIsKept) {
    struct Case {
        const char* name;
        std::function<void(adnet::NetworkConfig&)> change;
        bool under_age;
        std::vector<std::string> events;
        ConsentStatus status;
        int forms;
    };
    // When consent is not required, the form step still reports "form ok" with 0 forms shown.
    // Under age gives the same result even with consent_required set. A form that fails leaves the
    // status at Required, so it can be asked for again.
    const std::vector<Case> cases = {
        {"required",
         [](auto& c) { c.consent_required = true; },
         false,
         {"update ok", "form ok"},
         ConsentStatus::Obtained,
         1},
        {"not required",
         [](auto&) {},
         false,
         {"update ok", "form ok"},
         ConsentStatus::NotRequired,
         0},
        {"under age",
         [](auto& c) { c.consent_required = true; },
         true,
         {"update ok", "form ok"},
         ConsentStatus::NotRequired,
         0},
        {"update error",
         [](auto& c) { c.consent_error = true; },
         false,
         {"update error"},
         ConsentStatus::Unknown,
         0},
        {"offline",
         [](auto& c) { c.internet = false; },
         false,
         {"update error"},
         ConsentStatus::Unknown,
         0},
        {"form error",
         [](auto& c) { c.consent_required = c.form_error = true; },
         false,
         {"update ok", "form error"},
         ConsentStatus::Required,
         0},
    };
    for (const Case& c : cases) {
        // Gives each row a network without the consent status and form count of the row before.
        SetUp();
        configure(c.change);
        refresh_then_form(*this, c.under_age);
        run(5);
        EXPECT_EQ(events_, c.events) << c.name;
        EXPECT_EQ(network().consent_status(), c.status) << c.name;
        EXPECT_EQ(network().consent_forms_shown(), c.forms) << c.name;
        events_.clear();
    }
}

TEST_F(Consent, TheFormWaitsForThePlayersAnswerAndIsNotShownTwice) {
    configure([](auto& c) {
        c.consent_required = true;
        // With the form open for 2 s, the update has answered by 1.1 s but the form has not. By
        // 3.1 s both have.
        c.form_length = 2;
    });
    refresh_then_form(*this);
    run(1.1);
    EXPECT_THAT(events_, ElementsAre("update ok"));
    run(2);
    EXPECT_THAT(events_, ElementsAre("update ok", "form ok"));
    EXPECT_TRUE(adnet::ConsentInformation::can_request_ads());
    // The answer is kept, so a second round finds nothing to ask and the count stays at 1.
    refresh_then_form(*this);
    run(2);
    EXPECT_EQ(network().consent_forms_shown(), 1);
}

TEST_F(Consent, AFormAskedForBeforeARefreshReportsAnError) {
    adnet::ConsentForm::load_and_show_if_required(outcome(*this, "form"));
    run(1);
    EXPECT_THAT(events_, ElementsAre("form error"));
}

TEST_F(Consent, StartingTheNetworkAnswersEveryCallerOnceItHasStarted) {
    adnet::MobileAds::initialize(note("first"));
    run(0.3);
    // This caller joins a start already under way. It is answered 0.3 s later, although the first
    // had waited 0.3 s without an answer.
    adnet::MobileAds::initialize(note("second"));
    EXPECT_FALSE(network().initialized());
    run(0.3);
    EXPECT_THAT(events_, ElementsAre("first", "second"));
    EXPECT_TRUE(network().initialized());
    // Once started, the network answers a new caller within a frame. The 3 below counts calls, not
    // starts.
    adnet::MobileAds::initialize(note("third"));
    run(kFrame);
    EXPECT_EQ(events_.back(), "third");
    EXPECT_EQ(network().initialize_calls(), 3);
}

}  // namespace
}  // namespace adnettest
