#pragma once
// The full-screen shows of AdmobAdManager that are in progress. Shows can
// overlap (a second interstitial asked for behind the first one's loading
// panel, a rewarded ad during an interstitial): only the first may save the
// game's time scale, since a later one would save the freeze, and only the
// last to end may give it back.
//
// A show is tied to the ad it puts on screen, by the ad's response id, so
// the ad's events end that show and no other. A show ends once: its ad may
// send several events that end it (the rewarded interstitial's impression,
// then its reward and its close), and the later ones end nothing.

#include <cstdint>
#include <string>
#include <vector>

class FullScreenShows {
  public:
    using Id = uint64_t;

    Id begin();
    // The show put the ad with this response id on screen.
    void attach(Id show, const std::string& response_id);
    // False when the show had already ended.
    bool end(Id show);
    // Ends the show of the ad with this response id; false when none is in progress.
    bool end_of(const std::string& response_id);
    bool in_progress() const { return !shows_.empty(); }
    // The ad with this response id belongs to a show in progress.
    bool showing(const std::string& response_id) const;

  private:
    struct Show {
        Id id;
        std::string response_id;
    };

    std::vector<Show> shows_;
    Id next_ = 1;
};
