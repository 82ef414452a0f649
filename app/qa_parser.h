#pragma once
// The QA console's script language, read without touching the game: a script
// splits into command lines; a line's arguments split into terms (a term ends
// at a space outside quotes, brackets and parentheses); terms are expressions
// (`Car_driving.players[2].active`, `obj(/Canvas/Panel)`, `time.scale`) or
// literal values (12, 0.5, true, null, "text", [1, 2, 3]). Every mistake is a
// ScriptError; nothing else is thrown for any input.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/type_registry.h"
#include "engine/core/value.h"

namespace cargame {

// A mistake in the script itself: the console stops and exits with 2.
class ScriptError : public std::runtime_error {
  public:
    explicit ScriptError(const std::string& message, int line = 0)
        : std::runtime_error(message), line_(line) {}
    // The script line, or 0 when the thrower did not know it.
    int line() const { return line_; }

  private:
    int line_;
};

struct ScriptLine {
    int number = 0;       // 1-based line of the file
    std::string text;     // the command as written, without comment and outer spaces
    std::string command;  // its first word
    std::string args;     // the rest, trimmed
};

// The command lines of a script; blank lines and comments (`#` outside double
// quotes, to the end of the line) are dropped, and so is a UTF-8 byte-order mark
// at the start.
std::vector<ScriptLine> split_script(std::string_view script);

// Cuts a line's arguments into terms.
class TermReader {
  public:
    explicit TermReader(std::string_view text);
    bool at_end() const;
    // The next term, or an empty view at the end.
    std::string_view next();
    // Everything not read yet, trimmed.
    std::string_view rest();

  private:
    void skip_spaces();
    std::string_view text_;
    size_t pos_ = 0;
};

// One step of an expression. The first step is always a Name.
struct ExpressionStep {
    enum class Kind {
        Name,    // `Car_driving`, `.players`
        At,      // `@/Canvas/Title`: the object path of a `<Type>@<path>`
        Static,  // `::currentPlayer`
        Call,    // `(UserMoney)`: the argument of a root such as pref.int or obj
        Index,   // `[2]`, `[Button]`
    };
    Kind kind;
    std::string text;
    bool operator==(const ExpressionStep&) const = default;
};

struct Expression {
    std::vector<ExpressionStep> steps;
    std::string text;  // as written
};

Expression parse_expression(std::string_view text);

// A value as written after an operator or in `set`: a literal or another expression.
struct Operand {
    std::optional<engine::Value> literal;
    Expression expression;  // when there is no literal
    std::string text;
};

Operand parse_operand(std::string_view text);
// 12 (an int), -0.5 or 1e3 (a float); throws for anything else or out of range.
engine::Value parse_number(std::string_view text);
// A non-negative, finite number (seconds, tolerances).
double parse_amount(std::string_view text, std::string_view what);
// The text between double quotes, with \" \\ \n \t escapes.
std::string parse_quoted(std::string_view text);
// Removes one pair of surrounding double quotes, nothing else (`""` is the empty text).
std::string strip_quotes(std::string_view text);
// The rest of a line as one text (`pref string`): as strip_quotes, but a text
// that opens a double quote must end with one, so `"abc` is a script error.
std::string parse_line_text(std::string_view text);

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains, Near };
const char* compare_op_text(CompareOp op);

// `within` after a condition: the tolerance of `~` in expect, seconds in until.
enum class Within { Tolerance, Seconds };

struct Condition {
    Expression subject;
    CompareOp op = CompareOp::Equal;
    Operand expected;
    std::optional<double> within;
};

Condition parse_condition(std::string_view args, Within within);

// `expect log has <text>`, `log.error lacks <text>`...
struct LogExpectation {
    enum class Level { Any, Warning, Error };
    Level level = Level::Any;
    bool has = true;
    std::string text;
};

// nullopt when the arguments do not start with log, log.error or log.warning.
std::optional<LogExpectation> parse_log_expectation(std::string_view args);

struct Assignment {
    Expression target;
    Operand value;
};

Assignment parse_assignment(std::string_view args);

struct CallRequest {
    Expression target;  // the expression before the operation's name
    std::string op;
    engine::OpArg arg;
};

CallRequest parse_call(std::string_view args);

// The text for a message: in double quotes, escaped (\" \\ \n...) as scripts
// write it and the log quotes keys, and cut short after a few dozen bytes, so
// a long or hostile text from a script or a save stays one short line.
std::string quoted(const std::string& text);

}  // namespace cargame
