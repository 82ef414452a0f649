#pragma once
// The problems found while reading content, one line each, naming the file,
// the object path and the field:
//   content/scenes/MainMenu.json: /Canvas/Panel#Button.on_click[0]: unknown operation
//   MenuController.Foo
// A line seen twice (a broken prefab placed twice) is kept once.

#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

class ContentReport {
  public:
    // `location` may be empty for problems of the whole file.
    void error(const std::string& file, const std::string& location, const std::string& message);
    void add_line(std::string line);

    bool empty() const { return lines_.empty(); }
    // Every problem reported, repeats included: what a caller compares to
    // tell whether its own step went wrong.
    size_t problems() const { return problems_; }
    const std::vector<std::string>& lines() const { return lines_; }
    // Each line through Log::error.
    void log() const;

  private:
    std::vector<std::string> lines_;
    std::unordered_set<std::string> seen_;
    size_t problems_ = 0;
};

}  // namespace engine
