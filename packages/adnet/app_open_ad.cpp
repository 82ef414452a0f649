/*
 * Shows an app-open ad through present(), with no reward callback.
 */
#include "packages/adnet/app_open_ad.h"

namespace adnet {

void AppOpenAd::show() {
    present(nullptr);
}

}  // namespace adnet
