/*
 * Refreshes the consent status through the service thread and answers questions about it. The
 * status itself is kept in AdNetwork, which the consent form also reads and changes, so an update
 * should be answered before the form is asked for.
 */
#include "packages/adnet/consent_information.h"

#include "engine/core/service_thread.h"

namespace adnet {

namespace {

// The status after a refresh: consent once given stays given.
ConsentStatus refreshed_status(const ConsentRequestParameters& parameters,
                               const NetworkConfig& config, ConsentStatus before) {
    // Comes first, so the tag turns even an Obtained status into NotRequired.
    if (parameters.tag_for_under_age_of_consent) return ConsentStatus::NotRequired;
    if (before == ConsentStatus::Obtained) return before;
    return config.consent_required ? ConsentStatus::Required : ConsentStatus::NotRequired;
}

}  // namespace

void ConsentInformation::update(const ConsentRequestParameters& parameters,
                                UpdateCallback on_done) {
    AdNetwork& network = AdNetwork::instance();
    // Counted at the call, so updates that later fail are included.
    network.record_consent_update();
    engine::ServiceThread::instance().post_after(
        network.config().latency, [parameters, on_done = std::move(on_done)] {
            AdNetwork& network = AdNetwork::instance();
            // Read when the answer is due, so a change made during the wait decides the result.
            const NetworkConfig config = network.config();
            std::optional<FormError> error;
            // Both failures leave the stored status as it was: a user who had Obtained before a
            // lost connection keeps it.
            if (!config.internet)
                error = AdError::network();
            else if (config.consent_error)
                error = FormError{AdError::kInternal,
                                  "The consent information could not be refreshed."};
            else
                network.set_consent_status(
                    refreshed_status(parameters, config, network.consent_status()));
            if (on_done) on_done(std::move(error));
        });
}

ConsentStatus ConsentInformation::status() {
    return AdNetwork::instance().consent_status();
}

bool ConsentInformation::can_request_ads() {
    const ConsentStatus s = status();
    // Unknown counts as no, so this stays false until a first refresh succeeds.
    return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

}  // namespace adnet
