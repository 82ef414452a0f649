// Feeds arbitrary text to the QA console's script parser: every line through
// each argument form (conditions, log checks, calls, assignments, terms,
// expressions and values). A mistake must come out as a ScriptError and
// nothing else: no crash, no other exception.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/qa_parser.h"

namespace {

template <class F>
void tolerate_script_errors(F&& f) {
    try {
        f();
    } catch (const cargame::ScriptError&) {
    }
}

void parse_every_way(const cargame::ScriptLine& line) {
    using namespace cargame;
    const std::string_view args = line.args;
    tolerate_script_errors([&] { parse_condition(args, Within::Tolerance); });
    tolerate_script_errors([&] { parse_condition(args, Within::Seconds); });
    tolerate_script_errors([&] { parse_log_expectation(args); });
    tolerate_script_errors([&] { parse_call(args); });
    tolerate_script_errors([&] { parse_assignment(args); });
    tolerate_script_errors([&] { parse_amount(args, "seconds"); });
    tolerate_script_errors([&] {
        TermReader reader(args);
        while (!reader.at_end()) {
            const std::string_view term = reader.next();
            tolerate_script_errors([&] { parse_operand(term); });
            tolerate_script_errors([&] { parse_expression(term); });
        }
    });
    tolerate_script_errors([&] { parse_expression(line.text); });
    tolerate_script_errors([&] { parse_line_text(args); });
    strip_quotes(args);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const cargame::ScriptLine& line : cargame::split_script(text)) parse_every_way(line);
    return 0;
}
