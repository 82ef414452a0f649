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
    adnet::ConsentInformation::update(
        parameters, engine::on_main_thread(engine::Ref<GoogleMobileAdsConsentController>(this),
                                           [](GoogleMobileAdsConsentController& c,
                                              const std::optional<adnet::FormError>& error) {
                                               c.OnConsentInfoUpdated(error);
                                           }));
}

void GoogleMobileAdsConsentController::OnConsentInfoUpdated(
    const std::optional<adnet::FormError>& error) {
    if (error) {
        engine::Log::error(error->to_string());
        return;
    }
    // The form reports back even if this scene has gone by then: it only writes to the log.
    adnet::ConsentForm::load_and_show_if_required([](std::optional<adnet::FormError> form_error) {
        engine::MainThreadQueue::instance().post([form_error] { on_form_dismissed(form_error); });
    });
}

void GoogleMobileAdsConsentController::on_form_dismissed(
    const std::optional<adnet::FormError>& error) {
    engine::Log::info("Consent form Required");
    if (error) engine::Log::error(error->to_string());
}
