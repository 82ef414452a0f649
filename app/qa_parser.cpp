// Index of this file:
//   helpers
//   script lines
//   terms
//   expressions and operands
//   command arguments

#include "app/qa_parser.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/prefs_file.h"

namespace cargame {

// ---- helpers ----

namespace {

// Plain comparisons depend on no locale and accept negative char values, such as UTF-8 bytes,
// which the <cctype> functions must not be given.
bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_name_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_name_char(char c) {
    return is_name_start(c) || is_digit(c);
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

std::string quote(std::string_view s) {
    return quoted(std::string(s));
}

// The end of the double-quoted text that starts at `open`: the index of the
// closing quote, or npos when the line ends first.
size_t closing_quote(std::string_view s, size_t open) {
    // A backslash skips the character after it, so in `"a\"b"` the quote at index 3 is passed over
    // and the result is 5.
    for (size_t i = open + 1; i < s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;
        } else if (s[i] == '"') {
            return i;
        }
    }
    return std::string_view::npos;
}

// The index of the bracket that closes the one at `open`, skipping quoted
// text and nested brackets of either kind.
size_t closing_bracket(std::string_view s, size_t open) {
    // A stack of the closers still owed. For `(a[0])` the `]` at 4 pops the inner one and the `)`
    // at 5 empties the stack, so 5 is returned; `(a]` throws at the `]`. The caller must pass the
    // index of an opening bracket.
    std::vector<char> expected;
    for (size_t i = open; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            i = closing_quote(s, i);
            if (i == std::string_view::npos)
                throw ScriptError("a double quote is not closed in " + quote(s));
        } else if (c == '(' || c == '[') {
            expected.push_back(c == '(' ? ')' : ']');
        } else if (c == ')' || c == ']') {
            if (expected.empty() || expected.back() != c)
                throw ScriptError(std::string("unexpected '") + c + "' in " + quote(s));
            expected.pop_back();
            if (expected.empty()) return i;
        }
    }
    throw ScriptError(std::string("'") + s[open] + "' is not closed in " + quote(s));
}

// Leaves pos just past the name and returns a view into s. On failure pos is unchanged; the
// message counts it from 1, and context serves only that message.
std::string_view read_name(std::string_view s, size_t& pos, std::string_view context) {
    if (pos >= s.size() || !is_name_start(s[pos]))
        throw ScriptError("expected a name at position " + std::to_string(pos + 1) + " of " +
                          quote(context));
    const size_t start = pos;
    while (pos < s.size() && is_name_char(s[pos])) ++pos;
    return s.substr(start, pos - start);
}

// The argument of `(...)` or `@...`: quoted text, or the text as written.
std::string argument_text(std::string_view raw) {
    raw = trim(raw);
    // Once the text starts with a quote it must be one quoted text to its end, so `("a" b)` throws
    // instead of being taken as written.
    if (!raw.empty() && raw.front() == '"') return parse_quoted(raw);
    return std::string(raw);
}

// The caller has checked that text starts with `[` and ends with its matching `]`. `[1, 2.5]` is
// split at the comma, the int 1 is widened to a float, and two parts give a vec2. Both `[]` and
// `[1,]` leave an empty part and throw.
engine::Value parse_vector(std::string_view text) {
    std::string_view inner = text.substr(1, text.size() - 2);
    std::vector<float> parts;
    while (true) {
        const size_t comma = inner.find(',');
        std::string_view part = trim(inner.substr(0, comma));
        if (part.empty()) throw ScriptError("a vector has an empty element: " + quote(text));
        const engine::Value v = parse_number(part);
        parts.push_back(std::holds_alternative<int32_t>(v)
                            ? static_cast<float>(std::get<int32_t>(v))
                            : std::get<float>(v));
        if (comma == std::string_view::npos) break;
        inner.remove_prefix(comma + 1);
    }
    switch (parts.size()) {
        case 2:
            return glm::vec2(parts[0], parts[1]);
        case 3:
            return glm::vec3(parts[0], parts[1], parts[2]);
        case 4:
            return engine::Color{parts[0], parts[1], parts[2], parts[3]};
        default:
            throw ScriptError("a vector has 2, 3 or 4 numbers (x y, x y z, r g b a): " +
                              quote(text));
    }
}

std::optional<CompareOp> compare_op_from(std::string_view word) {
    // Words are compared whole, so the order of `<` and `<=` in the table does not matter.
    // compare_op_text holds the reverse mapping and has to change with it.
    static constexpr std::pair<std::string_view, CompareOp> kOps[] = {
        {"==", CompareOp::Equal},
        {"!=", CompareOp::NotEqual},
        {"<", CompareOp::Less},
        {"<=", CompareOp::LessEqual},
        {">", CompareOp::Greater},
        {">=", CompareOp::GreaterEqual},
        {"contains", CompareOp::Contains},
        {"~", CompareOp::Near},
    };
    for (const auto& [text, op] : kOps)
        if (text == word) return op;
    return std::nullopt;
}

// `text` as a finite double: invalid_argument when it is no number as scripts
// write them (inf and nan are words, not numbers), result_out_of_range when it
// is beyond what a double holds (1e400).
std::errc read_double(std::string_view text, double* out) {
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(text.data(), last, *out);
    // Checked before the range: from_chars moves end past a number that is too large, so `1e400`
    // gets through to the next test while `1e400x` is refused here as no number.
    if (end != last) return std::errc::invalid_argument;
    if (ec == std::errc::result_out_of_range) return ec;
    // from_chars reads `inf` and `nan` successfully, so they have to be caught by value.
    if (ec != std::errc() || !std::isfinite(*out)) return std::errc::invalid_argument;
    return std::errc();
}

void expect_end(TermReader& reader, std::string_view args) {
    if (!reader.at_end())
        throw ScriptError("unexpected " + quote(reader.rest()) + " at the end of " + quote(args));
}

}  // namespace

// ---- script lines ----

std::vector<ScriptLine> split_script(std::string_view script) {
    // Some editors start a UTF-8 file with a byte-order mark; it is not a command.
    if (script.starts_with("\xEF\xBB\xBF")) script.remove_prefix(3);
    std::vector<ScriptLine> lines;
    int number = 0;
    size_t start = 0;
    // The <= gives the piece after the last newline its turn, even when it is empty. Without a
    // final newline start becomes size + 1, which ends the loop.
    while (start <= script.size()) {
        ++number;
        const size_t newline = script.find('\n', start);
        const size_t end = newline == std::string_view::npos ? script.size() : newline;
        std::string_view raw = script.substr(start, end - start);
        start = end + 1;
        // A quote left open runs to the end of its line only, so a lone `"`
        // in a pref text cannot hide the comments of later lines.
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '"') {
                // Jumping to the closing quote keeps a `#` inside quotes as text. The break on
                // npos is needed because ++i would wrap to 0 and scan the same line forever.
                i = closing_quote(raw, i);
                if (i == std::string_view::npos) break;
            } else if (raw[i] == '#') {
                raw = raw.substr(0, i);
                break;
            }
        }
        raw = trim(raw);
        if (raw.empty()) continue;
        ScriptLine line;
        // Blank and comment lines were counted too, so the number is the line's place in the whole
        // script.
        line.number = number;
        line.text = std::string(raw);
        // Splits at the first space: `wait  2 # x` has lost its comment by now and gives the
        // command `wait` with args `2`. A line of one word has empty args.
        size_t word_end = 0;
        while (word_end < raw.size() && !is_space(raw[word_end])) ++word_end;
        line.command = std::string(raw.substr(0, word_end));
        line.args = std::string(trim(raw.substr(word_end)));
        lines.push_back(std::move(line));
    }
    return lines;
}

// ---- terms ----

TermReader::TermReader(std::string_view text) : text_(text) {
    // Between calls pos_ stands on the start of a term or at the end of the text. The constructor
    // and next() both skip spaces to keep it so, which is why at_end() is true when only spaces
    // remain.
    skip_spaces();
}

bool TermReader::at_end() const {
    return pos_ >= text_.size();
}

void TermReader::skip_spaces() {
    while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
}

// Spaces inside quotes or brackets do not end a term: `obj("a b").x == 3` gives `obj("a b").x`,
// `==` and `3`. An empty result means the text is used up, and callers rely on that to detect a
// missing part.
std::string_view TermReader::next() {
    const size_t start = pos_;
    while (pos_ < text_.size() && !is_space(text_[pos_])) {
        const char c = text_[pos_];
        if (c == '"') {
            pos_ = closing_quote(text_, pos_);
            if (pos_ == std::string_view::npos)
                throw ScriptError("a double quote is not closed in " + quote(text_));
        } else if (c == '(' || c == '[') {
            // Lands on the closing bracket, and the ++pos_ below steps over it, so a term can go
            // on after it, as in `a[0].b`.
            pos_ = closing_bracket(text_, pos_);
        } else if (c == ')' || c == ']') {
            throw ScriptError(std::string("unexpected '") + c + "' in " + quote(text_));
        }
        ++pos_;
    }
    std::string_view term = text_.substr(start, pos_ - start);
    skip_spaces();
    return term;
}

// Takes what is left as written, without the quote and bracket checks of next(), so free text may
// hold a lone `"` or `)`. The reader is at its end afterwards.
std::string_view TermReader::rest() {
    std::string_view r = trim(text_.substr(pos_));
    pos_ = text_.size();
    return r;
}

// ---- expressions and operands ----

Expression parse_expression(std::string_view text) {
    Expression e;
    e.text = std::string(text);
    size_t pos = 0;
    using Kind = ExpressionStep::Kind;
    // The first step is a Name in every expression, so steps.back() below has something to look
    // at.
    e.steps.push_back({Kind::Name, std::string(read_name(text, pos, text))});
    // `@` and `::` are accepted only right after the first name; further on they reach the
    // unexpected-character error. `Light@/A/B.color[0]` becomes Name `Light`, At `/A/B`, Name
    // `color`, Index `0`.
    if (pos < text.size() && text[pos] == '@') {
        ++pos;
        std::string path;
        if (pos < text.size() && text[pos] == '"') {
            const size_t close = closing_quote(text, pos);
            if (close == std::string_view::npos)
                throw ScriptError("a double quote is not closed in " + quote(text));
            path = parse_quoted(text.substr(pos, close + 1 - pos));
            pos = close + 1;
        } else {
            const size_t start = pos;
            // An unquoted path stops at a dot, a `[` or a space, so an object whose name has one
            // of these needs the quoted form.
            while (pos < text.size() && text[pos] != '.' && text[pos] != '[' &&
                   !is_space(text[pos]))
                ++pos;
            path = std::string(text.substr(start, pos - start));
        }
        if (path.empty()) throw ScriptError("expected an object path after '@' in " + quote(text));
        e.steps.push_back({Kind::At, std::move(path)});
    } else if (text.substr(pos, 2) == "::") {
        pos += 2;
        e.steps.push_back({Kind::Static, std::string(read_name(text, pos, text))});
    }
    while (pos < text.size()) {
        const char c = text[pos];
        if (c == '.') {
            ++pos;
            e.steps.push_back({Kind::Name, std::string(read_name(text, pos, text))});
        } else if (c == '(') {
            // Refuses `a(1)(2)` and `a[0](1)`, whose last step is a Call or an Index. An empty
            // argument is allowed: `f()` gives a Call with an empty text, while an empty `[]`
            // throws.
            if (e.steps.back().kind != Kind::Name)
                throw ScriptError("only a name takes an argument in " + quote(text));
            const size_t close = closing_bracket(text, pos);
            e.steps.push_back({Kind::Call, argument_text(text.substr(pos + 1, close - pos - 1))});
            pos = close + 1;
        } else if (c == '[') {
            const size_t close = closing_bracket(text, pos);
            // The index stays text here; nothing checks that it is a number.
            std::string index(trim(text.substr(pos + 1, close - pos - 1)));
            if (index.empty()) throw ScriptError("empty [] in " + quote(text));
            e.steps.push_back({Kind::Index, std::move(index)});
            pos = close + 1;
        } else {
            throw ScriptError(std::string("unexpected '") + c + "' in " + quote(text));
        }
    }
    return e;
}

engine::Value parse_number(std::string_view text) {
    // The spelling picks the type: `3` is an int32, while `3.0` and `3e0` are floats.
    const bool decimal = text.find_first_of(".eE") != std::string_view::npos;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (!decimal) {
        int64_t n = 0;
        auto [end, ec] = std::from_chars(first, last, n);
        // Read as 64 bits first, so that `3000000000` is known to be a number and gets the range
        // error rather than "is not a number". `12abc` stops before the end and gets the latter.
        if (ec == std::errc() && end == last && n >= std::numeric_limits<int32_t>::min() &&
            n <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(n);
        if (ec == std::errc::result_out_of_range || (ec == std::errc() && end == last))
            throw ScriptError(quote(text) + " is out of the range of a 32-bit integer");
        throw ScriptError(quote(text) + " is not a number");
    }
    double d = 0;
    const std::errc read = read_double(text, &d);
    if (read == std::errc::invalid_argument) throw ScriptError(quote(text) + " is not a number");
    // `1e39` fits a double but not a float. It is tested before the cast, since converting a
    // double beyond the float range is undefined.
    if (read != std::errc() || std::fabs(d) > FLT_MAX)
        throw ScriptError(quote(text) + " is out of the range of a float");
    return static_cast<float>(d);
}

double parse_amount(std::string_view text, std::string_view what) {
    // An empty text is what TermReader::next() gives at the end of a line, so a missing amount is
    // reported by its description in what.
    if (text.empty()) throw ScriptError("expected " + std::string(what));
    // Parsed as a double: 0.02 read as a float would make 1 s more than 50 frames of 0.02 s.
    double d = 0;
    const std::errc read = read_double(text, &d);
    if (read == std::errc::result_out_of_range)
        throw ScriptError(std::string(what) + " is out of range: " + quote(text));
    if (read != std::errc())
        throw ScriptError(std::string(what) + " must be a number, not " + quote(text));
    // Zero passes; NaN cannot reach this comparison, as read_double refuses it.
    if (d < 0) throw ScriptError(std::string(what) + " cannot be negative: " + quote(text));
    return d;
}

std::string parse_quoted(std::string_view text) {
    // The first closing quote must be the last character: `"a" "b"` closes at 2 rather than 6 and
    // is refused.
    if (text.size() < 2 || text.front() != '"' || closing_quote(text, 0) != text.size() - 1)
        throw ScriptError("expected one text in double quotes: " + quote(text));
    std::string out;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // The ++i stays inside the quotes: the check above found the last quote unescaped, so a
        // backslash has at least one character between it and that quote.
        switch (text[++i]) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            default:
                throw ScriptError(std::string("unknown escape \\") + text[i] + " in " +
                                  quote(text));
        }
    }
    return out;
}

// Takes off one outer pair and decodes no escapes, unlike parse_quoted: a `\n` typed in the text
// stays a backslash and an n. `"a" and "b"` becomes `a" and "b`, and a lone `"` is kept.
std::string strip_quotes(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

std::string parse_line_text(std::string_view text) {
    // Only the start is tested, so `say "hi"` passes and keeps its quotes, while `"hi` and a lone
    // `"` throw.
    if (text.starts_with('"') && (text.size() < 2 || !text.ends_with('"')))
        throw ScriptError("a text that starts with a double quote must end with one: " +
                          quote(text));
    return strip_quotes(text);
}

// The first character or the whole word picks the kind, with expressions last. An expression can
// therefore not be just `true`, `false` or `null`, though `nullable` is one, and `-x` is a bad
// number rather than an expression. Either literal or expression is filled.
Operand parse_operand(std::string_view text) {
    Operand o;
    o.text = std::string(text);
    if (text.empty()) throw ScriptError("expected a value");
    const char c = text.front();
    if (c == '"') {
        o.literal = parse_quoted(text);
    } else if (c == '[') {
        // The last character alone is not enough: `[1][2]` ends in `]`, but its first bracket
        // closes at 2, not 5.
        if (text.back() != ']' || closing_bracket(text, 0) != text.size() - 1)
            throw ScriptError("expected one vector in brackets: " + quote(text));
        o.literal = parse_vector(text);
    } else if (text == "true" || text == "false") {
        o.literal = text == "true";
    } else if (text == "null") {
        // Sets the literal to a value that holds nothing. That differs from a literal that is not
        // set, which marks an expression.
        o.literal = std::monostate{};
    } else if (is_digit(c) || c == '-' || c == '.') {
        o.literal = parse_number(text);
    } else {
        o.expression = parse_expression(text);
    }
    return o;
}

// ---- command arguments ----

const char* compare_op_text(CompareOp op) {
    switch (op) {
        case CompareOp::Equal:
            return "==";
        case CompareOp::NotEqual:
            return "!=";
        case CompareOp::Less:
            return "<";
        case CompareOp::LessEqual:
            return "<=";
        case CompareOp::Greater:
            return ">";
        case CompareOp::GreaterEqual:
            return ">=";
        case CompareOp::Contains:
            return "contains";
        case CompareOp::Near:
            return "~";
    }
    return "?";
}

// `time.scale ~ 1 within 0.1` gives the subject `time.scale`, the operator Near, the int 1 and a
// within of 0.1. The parts need spaces between them: `a==1` is a single term, and parse_expression
// throws at its `=`.
Condition parse_condition(std::string_view args, Within within) {
    TermReader reader(args);
    Condition c;
    const std::string_view subject = reader.next();
    if (subject.empty()) throw ScriptError("expected an expression");
    c.subject = parse_expression(subject);
    const std::string_view op_word = reader.next();
    const std::optional<CompareOp> op = compare_op_from(op_word);
    if (!op)
        throw ScriptError(op_word.empty()
                              ? "expected an operator (== != < <= > >= contains ~) after " +
                                    quote(subject)
                              : "unknown operator " + quote(op_word));
    c.op = *op;
    const std::string_view expected = reader.next();
    if (expected.empty())
        throw ScriptError(std::string("expected a value after ") + compare_op_text(c.op));
    c.expected = parse_operand(expected);
    if (!reader.at_end()) {
        const std::string_view word = reader.next();
        if (word != "within") throw ScriptError("unexpected " + quote(word) + " after the value");
        // With Within::Seconds the amount is a time, so it may follow any operator; as a tolerance
        // it needs `~`.
        if (within == Within::Tolerance && c.op != CompareOp::Near)
            throw ScriptError("within goes only with ~ (a tolerance) in expect");
        c.within =
            parse_amount(reader.next(), within == Within::Seconds ? "seconds after within"
                                                                  : "a tolerance after within");
    }
    expect_end(reader, args);
    return c;
}

// Gives nullopt only when the first term is no log source, so the caller can read the line another
// way. After a log source a mistake throws.
std::optional<LogExpectation> parse_log_expectation(std::string_view args) {
    TermReader reader(args);
    const std::string_view source = reader.next();
    LogExpectation e;
    if (source == "log.error") {
        e.level = LogExpectation::Level::Error;
    } else if (source == "log.warning") {
        e.level = LogExpectation::Level::Warning;
    } else if (source != "log") {
        return std::nullopt;
    }
    const std::string_view verb = reader.next();
    if (verb != "has" && verb != "lacks")
        throw ScriptError("expected has or lacks after " + std::string(source));
    e.has = verb == "has";
    // The rest of the line is the text, so it needs no quotes even with spaces. Since only the
    // outer quotes go, `""` ends up empty and throws below.
    e.text = strip_quotes(reader.rest());
    if (e.text.empty())
        throw ScriptError("expected a text after " + std::string(source) + " " + std::string(verb));
    return e;
}

Assignment parse_assignment(std::string_view args) {
    TermReader reader(args);
    Assignment a;
    const std::string_view target = reader.next();
    if (target.empty()) throw ScriptError("expected what to set and a value");
    a.target = parse_expression(target);
    // The value is one term: a text with spaces has to be quoted, or its second word is reported
    // by expect_end.
    const std::string_view value = reader.next();
    if (value.empty()) throw ScriptError("expected a value after " + quote(target));
    a.value = parse_operand(value);
    expect_end(reader, args);
    return a;
}

CallRequest parse_call(std::string_view args) {
    TermReader reader(args);
    const std::string_view target = reader.next();
    if (target.empty()) throw ScriptError("expected <target>.<operation>");
    CallRequest c;
    c.target = parse_expression(target);
    // A copy, because pop_back below destroys the step while its text and kind are still part of
    // this parse.
    const ExpressionStep last = c.target.steps.back();
    // The operation must be a plain name after a dot. `press` alone has no target, `Foo::bar` ends
    // in a Static and `a.b()` in a Call, so all three throw.
    if (c.target.steps.size() < 2 || last.kind != ExpressionStep::Kind::Name)
        throw ScriptError("expected <target>.<operation>, not " + quote(target));
    c.op = last.text;
    c.target.steps.pop_back();
    // Cuts the operation and its dot off the text to match the steps: `Foo@/A.open` has 11
    // characters, less 4 and 1 leaves `Foo@/A`. A Name that is not the first step follows a dot,
    // so the 1 holds.
    c.target.text = std::string(target.substr(0, target.size() - c.op.size() - 1));
    const std::string_view arg = reader.next();
    if (!arg.empty()) {
        const Operand o = parse_operand(arg);
        // An expression has no literal and is refused here; null, floats such as `2.5` and vectors
        // do have one and fall to the last branch below. Without an argument c.arg keeps its
        // initial value.
        if (!o.literal)
            throw ScriptError("an operation's argument is an int, true/false or \"text\": " +
                              quote(arg));
        if (const auto* i = std::get_if<int32_t>(&*o.literal)) {
            c.arg = *i;
        } else if (const auto* b = std::get_if<bool>(&*o.literal)) {
            c.arg = *b;
        } else if (const auto* s = std::get_if<std::string>(&*o.literal)) {
            c.arg = *s;
        } else {
            throw ScriptError("an operation's argument is an int, true/false or \"text\": " +
                              quote(arg));
        }
    }
    expect_end(reader, args);
    return c;
}

// The local quote() ends here too, so script text shown through either has one form.
std::string quoted(const std::string& text) {
    return engine::PrefsFile::quoted_for_log(text);
}

}  // namespace cargame
