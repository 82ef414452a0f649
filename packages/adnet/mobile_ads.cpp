#include "packages/adnet/mobile_ads.h"

#include "engine/core/service_thread.h"
#include "packages/adnet/ad_network.h"

namespace adnet {

void MobileAds::initialize(InitializationCallback on_complete) {
    engine::ServiceThread& thread = engine::ServiceThread::instance();
    // A later call finds the network started (or starting) and hears when it is.
    const double now = thread.now();
    const double due = AdNetwork::instance().begin_initialize(now);
    thread.post_after(due - now, [on_complete = std::move(on_complete)] {
        AdNetwork::instance().finish_initialize();
        if (on_complete) on_complete(InitializationStatus{{{"adnet.simulated", "ready"}}});
    });
}

}  // namespace adnet
