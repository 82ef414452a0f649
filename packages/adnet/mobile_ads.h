#pragma once
// Starting the ad network. The first call starts it; every call's callback
// hears once it has started, on the service thread.

#include <functional>
#include <map>
#include <string>

namespace adnet {

struct InitializationStatus {
    // Adapter name -> "ready".
    std::map<std::string, std::string> adapters;
};

class MobileAds {
  public:
    using InitializationCallback = std::function<void(const InitializationStatus&)>;

    static void initialize(InitializationCallback on_complete);
};

}  // namespace adnet
