#pragma once
// A world holding the game's banner placements on a fresh simulated network
// and a headless device with 4096 MB, driven at the fixed frame step, and the
// console's way in: reflected flags, view fields and operations by name.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/service_thread.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/platform/headless_platform.h"
#include "game/ads/BannerAds.h"
#include "packages/adnet/ad_network.h"

namespace banner_ads_test {

inline constexpr double kFrame = 1.0 / 60;
inline const std::string kTestId = BannerAds::kTestBannerId;

// Public: the tests' helper functions use it too.
class BannerAdsWorld : public ::testing::Test {
  public:
    BannerAdsWorld() {
        reset_services();
        engine::Platform::set_current(&platform_);
        platform_.set_system_memory_mb(4096);
        engine::Log::set_print(false);
    }
    ~BannerAdsWorld() override {
        reset_services();
        engine::Platform::set_current(nullptr);
        engine::Log::set_print(true);
    }

    static void reset_services() {
        engine::ServiceThread::instance().reset();
        engine::MainThreadQueue::instance().clear();
        adnet::AdNetwork::instance().reset();
    }

    // BannerAds as a scene holds it: `setup` fills the editor fields before
    // it awakes; unless asked not to, a frame runs so that it has started.
    BannerAds& make_banner_ads(const std::function<void(BannerAds&)>& setup = {},
                               bool start = true) {
        engine::GameObject* object = world_.create_object("BannerAds");
        object->set_active(false);
        auto* ads = object->add_component<BannerAds>();
        if (setup) setup(*ads);
        object->set_active(true);
        if (start) tick(kFrame);
        return *ads;
    }

    void tick(double seconds) {
        const long frames = std::lround(seconds / kFrame);
        for (long i = 0; i < frames; ++i) world_.tick(kFrame);
    }

    adnet::AdNetwork& network() { return adnet::AdNetwork::instance(); }
    void configure(const std::function<void(adnet::NetworkConfig&)>& change) {
        network().configure(change);
    }

    // How a banner of this size lies on the simulated screen.
    static adnet::AdSize placed(adnet::AdSize size) {
        const adnet::NetworkConfig config = adnet::AdNetwork::instance().config();
        return size.placed_on(config.screen_width, config.screen_height);
    }

    std::vector<std::string> requested_ids() const {
        std::vector<std::string> ids;
        for (const adnet::RequestRecord& r : adnet::AdNetwork::instance().request_log())
            if (r.format == adnet::AdFormat::Banner) ids.push_back(r.ad_unit_id);
        return ids;
    }

    static engine::Value property(const BannerAds& ads, const std::string& name) {
        const engine::FieldInfo* f = engine::class_of<BannerAds>().find_field(name);
        if (!f || !f->get) {
            ADD_FAILURE() << "BannerAds has no property " << name;
            return {};
        }
        return f->get(&ads);
    }
    static bool flag(const BannerAds& ads, const std::string& name) {
        const engine::Value v = property(ads, name);
        const bool* b = std::get_if<bool>(&v);
        if (!b) ADD_FAILURE() << name << " is not a bool";
        return b && *b;
    }
    static void set_flag(BannerAds& ads, const std::string& name, bool on) {
        const engine::FieldInfo* f = engine::class_of<BannerAds>().find_field(name);
        if (!f || !f->set) {
            ADD_FAILURE() << "BannerAds has no settable " << name;
            return;
        }
        f->set(&ads, engine::Value(on));
    }
    // The ad unit id of the view a placement holds, "" for none.
    static std::string view_id(const BannerAds& ads, const std::string& view) {
        const engine::Value v = property(ads, view);
        const std::string* s = std::get_if<std::string>(&v);
        if (!s) ADD_FAILURE() << view << " is not text";
        return s ? *s : std::string();
    }
    static void call(BannerAds& ads, const std::string& op) {
        const engine::OpInfo* info = engine::class_of<BannerAds>().find_op(op);
        if (!info) {
            ADD_FAILURE() << "BannerAds has no operation " << op;
            return;
        }
        info->invoke(&ads, {});
    }

    engine::HeadlessPlatform platform_;
    engine::World world_;
};

}  // namespace banner_ads_test
