#pragma once
// A banner ad at a fixed screen position. Once loaded it is on screen by
// itself until hidden; show() brings a hidden one back. Its events come on
// the service thread; after destroy() (or once the last holder lets go)
// nothing more is heard from it, answers still on their way included.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "packages/adnet/ad_error.h"
#include "packages/adnet/ad_size.h"
#include "packages/adnet/ad_types.h"

namespace adnet {

class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    using Callback = std::function<void()>;
    using ErrorCallback = std::function<void(const AdError&)>;
    using PaidCallback = std::function<void(const AdValue&)>;

    static std::shared_ptr<BannerView> create(std::string ad_unit_id, AdSize size,
                                              AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // A new request replaces one still on its way (its answer is dropped).
    void load_ad(const AdRequest& request);
    void show();
    void hide();
    void destroy();

    void on_loaded(Callback callback);
    void on_load_failed(ErrorCallback callback);
    void on_impression(Callback callback);
    void on_paid(PaidCallback callback);

    bool is_loaded() const;
    bool is_visible() const;
    bool is_destroyed() const;
    const std::string& ad_unit_id() const { return ad_unit_id_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

  private:
    BannerView(std::string ad_unit_id, AdSize size, AdPosition position);

    void answer(uint64_t request);
    // Tells the network where this banner is; true when it just came on screen.
    bool update_screen_locked();
    void announce_impression();

    struct Handlers {
        Callback loaded, impression;
        ErrorCallback failed;
        PaidCallback paid;
    };
    template <class F>
    void set_handler(F Handlers::*slot, F callback);

    const std::string ad_unit_id_;
    const AdSize size_;
    const AdPosition position_;
    const uint64_t id_;

    mutable std::mutex mutex_;
    uint64_t request_ = 0;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    bool visible_ = false;
    Handlers handlers_;
};

}  // namespace adnet
