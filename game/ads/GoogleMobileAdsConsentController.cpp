#include "game/ads/GoogleMobileAdsConsentController.h"

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "packages/adnet/consent_form.h"
#include "packages/adnet/consent_information.h"

void GoogleMobileAdsConsentController::describe(
    engine::TypeInfo<GoogleMobileAdsConsentController>& t) {
    t.op("FuncStart", &GoogleMobileAdsConsentController::FuncStart);
}

void GoogleMobileAdsConsentController::start() {
    FuncStart();
}

void GoogleMobileAdsConsentController::FuncStart() {
    adnet::ConsentRequestParameters parameters;
    parameters.tag_for_under_age_of_consent = false;
    // The answer may come after this scene has ended (the start-up scene
    // moves on after 4 s): it is not tied to this component, or the form
    // would be skipped for that launch.
    adnet::ConsentInformation::update(parameters, [](std::optional<adnet::FormError> error) {
        engine::MainThreadQueue::instance().post([error] { OnConsentInfoUpdated(error); });
    });
}

void GoogleMobileAdsConsentController::OnConsentInfoUpdated(
    const std::optional<adnet::FormError>& error) {
    if (error) {
        engine::Log::error(error->to_string());
        return;
    }
    // Like the update's answer, the form's report outlives this scene.
    adnet::ConsentForm::load_and_show_if_required([](std::optional<adnet::FormError> form_error) {
        engine::MainThreadQueue::instance().post([form_error] { on_form_dismissed(form_error); });
    });
}

void GoogleMobileAdsConsentController::on_form_dismissed(
    const std::optional<adnet::FormError>& error) {
    engine::Log::info("Consent form Required");
    if (error) engine::Log::error(error->to_string());
}
