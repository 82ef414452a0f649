#pragma once
// The consent form: shown when the refreshed consent information says it is
// required, then closed by the player's answer. The callback comes on the
// service thread, with a form error or nothing, once the form has been
// dismissed or was not needed.

#include <functional>
#include <optional>

#include "packages/adnet/ad_error.h"

namespace adnet {

class ConsentForm {
  public:
    using DismissedCallback = std::function<void(std::optional<FormError>)>;

    static void load_and_show_if_required(DismissedCallback on_dismissed);
};

}  // namespace adnet
