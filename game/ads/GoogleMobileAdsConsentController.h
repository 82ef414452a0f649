#pragma once
// Refreshes the player's consent to personalised ads when its scene starts,
// and shows the consent form where one is required. The ad components do not
// wait for the outcome. The answers run on the main thread whatever scene is
// loaded by then.

#include <optional>

#include "engine/core/behaviour.h"
#include "packages/adnet/ad_error.h"

class GoogleMobileAdsConsentController : public engine::Behaviour {
    ENGINE_COMPONENT(GoogleMobileAdsConsentController, engine::Behaviour)
    static void describe(engine::TypeInfo<GoogleMobileAdsConsentController>& t);

    void start() override;

  private:
    void FuncStart();
    // The consent flow after the update: it needs nothing of this component,
    // which may be gone by the time the network answers.
    static void OnConsentInfoUpdated(const std::optional<adnet::FormError>& error);
    // Every report of the form, whether it was needed, shown or failed.
    static void on_form_dismissed(const std::optional<adnet::FormError>& error);
};
