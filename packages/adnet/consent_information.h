#pragma once
// The user's consent to personalised ads: refreshed from the network, it says
// whether a consent form must be shown. Answers come on the service thread.

#include <functional>
#include <optional>

#include "packages/adnet/ad_error.h"
#include "packages/adnet/ad_network.h"

namespace adnet {

struct ConsentRequestParameters {
    // A user under the age of consent is never asked: no form, no personalised ads.
    bool tag_for_under_age_of_consent = false;
};

class ConsentInformation {
  public:
    using UpdateCallback = std::function<void(std::optional<FormError>)>;

    static void update(const ConsentRequestParameters& parameters, UpdateCallback on_done);
    static ConsentStatus status();
    // Consent obtained, or not needed.
    static bool can_request_ads();
};

}  // namespace adnet
