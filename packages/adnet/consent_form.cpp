/*
 * Answers a request for the consent form after the network's latency. A form error or an
 * unrefreshed status gives an error, a required consent shows the form for its length and then
 * becomes Obtained, and the other statuses answer at once without a form.
 */
#include "packages/adnet/consent_form.h"

#include "engine/core/service_thread.h"
#include "packages/adnet/ad_network.h"

namespace adnet {

namespace {

void answer_form(ConsentForm::DismissedCallback on_dismissed) {
    AdNetwork& network = AdNetwork::instance();
    const NetworkConfig config = network.config();
    // Tested before the status, so the error comes even when no form is needed.
    if (config.form_error) {
        on_dismissed(FormError{AdError::kInternal, "The consent form could not be loaded."});
        return;
    }
    switch (network.consent_status()) {
        case ConsentStatus::Unknown:
            on_dismissed(FormError{AdError::kInvalidRequest,
                                   "The consent information has not been refreshed yet."});
            return;
        case ConsentStatus::Required:
            network.record_consent_form();
            engine::ServiceThread::instance().post_after(
                config.form_length, [on_dismissed = std::move(on_dismissed)] {
                    // Set before the callback runs, so a callback that asks for the status already
                    // sees Obtained.
                    AdNetwork::instance().set_consent_status(ConsentStatus::Obtained);
                    on_dismissed(std::nullopt);
                });
            return;
        case ConsentStatus::NotRequired:
        case ConsentStatus::Obtained:
            on_dismissed(std::nullopt);
            return;
    }
}

}  // namespace

void ConsentForm::load_and_show_if_required(DismissedCallback on_dismissed) {
    // Calling an empty std::function throws, so a no-op stands in and answer_form() can call it
    // unchecked.
    if (!on_dismissed) on_dismissed = [](std::optional<FormError>) {};
    engine::ServiceThread::instance().post_after(
        AdNetwork::instance().config().latency, [on_dismissed = std::move(on_dismissed)]() mutable {
            answer_form(std::move(on_dismissed));
        });
}

}  // namespace adnet
