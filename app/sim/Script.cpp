/*
 * Turns the text of a test script into a list of checked commands, or a list of errors with their
 * line numbers. Each line is split into words, the first word picks the command, and small parsers
 * share a cursor i that moves over the rest. A parser that fails sets error and returns false, and
 * its caller passes that up without adding to it. Checks that need only the line happen in
 * ParseScriptLine; whether a $name was kept earlier, and whether it holds a text or a number, is
 * known only to ParseScript, which walks the lines in order.
 */
#include "sim/Script.h"

#include <cmath>
#include <cstdlib>
#include <map>

#include "sim/SimOptions.h"

namespace runehold::sim {

namespace {

struct Token {
    std::string text;
    // Tells "until" in quotes from the bare keyword, and lets an empty "" exist as a word of its
    // own.
    bool quoted = false;
};

// Splits a line into words; drops the comment. False (with `error`) for an unclosed quote or an
// unknown escape.
bool Tokenize(std::string_view line, std::vector<Token>& out, std::string& error) {
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Reached only between words, so a # in the middle of a bare word such as a#b belongs to
        // that word.
        if (c == '#') break;
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                const char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                // The escaped character is added here directly, so \" puts a quote into the text
                // instead of ending it. The bounds test comes first because the backslash may be
                // the last character of the line.
                if (q == '\\') {
                    if (i >= n || (line[i] != '"' && line[i] != '\\')) {
                        error = "only \\\" and \\\\ may follow a backslash in quotes";
                        return false;
                    }
                    t.text += line[i++];
                    continue;
                }
                t.text += q;
            }
            if (!closed) {
                error = "the quote is not closed";
                return false;
            }
            // Without this, "a"b would quietly become two words. A comment may touch the quote, as
            // in "a"#note.
            if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#') {
                error = "a space must follow the closing quote";
                return false;
            }
        } else {
            // Backslashes have no special meaning in a bare word and are kept as they are.
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                if (line[i] == '"') {
                    error = "a quote inside a word";
                    return false;
                }
                t.text += line[i++];
            }
        }
        out.push_back(std::move(t));
    }
    return true;
}

// A whole word that is a finite decimal number, of at most 40 characters.
bool ParseNumber(const std::string& text, double& out) {
    return text.size() <= 40 && ParseDecimal(text, out);
}

// NUMBER[s|m|h|d], not negative, at most a year.
bool ParseDuration(const std::string& text, double& out, std::string& error) {
    // Only the last character can be a unit; it is cut off and the rest must be a plain number.
    // 1.5m becomes 1.5 * 60 = 90 seconds, and a number without a unit is taken as seconds.
    std::string number = text;
    double unit = 1;
    if (!number.empty()) {
        switch (number.back()) {
            case 's':
                unit = 1;
                number.pop_back();
                break;
            case 'm':
                unit = 60;
                number.pop_back();
                break;
            case 'h':
                unit = 3600;
                number.pop_back();
                break;
            case 'd':
                unit = 86400;
                number.pop_back();
                break;
            default:
                break;
        }
    }
    double v = 0;
    if (!ParseNumber(number, v)) {
        error = "'" + text + "' is not a duration (a number with an optional unit s, m, h or d)";
        return false;
    }
    // The limits are tested after the unit is applied, so 400d is refused as 34560000 seconds
    // although 400 alone would pass. Zero is accepted here; callers that need more than zero test
    // for it themselves.
    v *= unit;
    if (v < 0) {
        error = "the duration '" + text + "' is negative";
        return false;
    }
    if (v > kMaxScriptSeconds) {
        error = "the duration '" + text + "' is longer than a year";
        return false;
    }
    out = v;
    return true;
}

// Accepts 1 to 64 characters, starting with a letter or underscore; digits and hyphens may only
// follow. So g-1 is a name, while 1g and -g are not.
bool ValidName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!(letter || (i > 0 && (digit || c == '-')))) return false;
    }
    return true;
}

// Ties a bare word of the script to the kind of value it reads. The same table serves ParseValue,
// the error texts and ValueRef::ToString, so a new plain value needs just one entry here.
struct NamedValue {
    const char* name;
    ValueKind kind;
};
// Two words may share a kind: both day and stage give ValueKind::Day. ToString takes the first
// match, so the order decides that such a value is shown as day.
constexpr NamedValue kPlainValues[] = {
    {"gold", ValueKind::Gold},
    {"red-gem", ValueKind::RedGem},
    {"blue-gem", ValueKind::BlueGem},
    {"green-gem", ValueKind::GreenGem},
    {"day", ValueKind::Day},
    {"stage", ValueKind::Day},
    {"best-day", ValueKind::BestDay},
    {"rebirths", ValueKind::Rebirths},
    {"wizard-level", ValueKind::WizardLevel},
    {"wizard-damage", ValueKind::WizardDamage},
    {"tower-level", ValueKind::TowerLevel},
    {"tower-health", ValueKind::TowerHealth},
    {"tower-max-health", ValueKind::TowerMaxHealth},
    {"tower-mana", ValueKind::TowerMana},
    {"potions", ValueKind::Potions},
    {"monsters", ValueKind::Monsters},
    {"falls", ValueKind::Falls},
    {"clears", ValueKind::Clears},
    {"taps", ValueKind::Taps},
    {"idle-gold", ValueKind::IdleGold},
    {"time", ValueKind::Time},
    {"speed", ValueKind::Speed},
};

std::string KnownValues() {
    std::string s;
    for (const NamedValue& v : kPlainValues) s += std::string(v.name) + ", ";
    return s + "stat NAME[:PART], text PATH, shown PATH, exists PATH or $NAME";
}

// Reads a VALUE at tokens[i] (one or two words); advances i.
bool ParseValue(const std::vector<Token>& tokens, size_t& i, ValueRef& out, std::string& error) {
    // i moves only when a value was read in full, by one word or by two; on failure both i and out
    // keep what they had.
    if (i >= tokens.size()) {
        error = "a value is missing (" + KnownValues() + ")";
        return false;
    }
    const Token& t = tokens[i];
    ValueRef v;
    // Tested before the table because the $ alone decides. The kind of a kept value is not known
    // from this line; ParseScript fills in isText later.
    if (!t.quoted && !t.text.empty() && t.text[0] == '$') {
        v.kind = ValueKind::Kept;
        v.arg = t.text.substr(1);
        if (!ValidName(v.arg)) {
            error = "'" + t.text + "' is not a kept name ($ and a name of letters, digits, - and _)";
            return false;
        }
        ++i;
        out = v;
        return true;
    }
    if (!t.quoted) {
        for (const NamedValue& nv : kPlainValues) {
            if (t.text == nv.name) {
                v.kind = nv.kind;
                ++i;
                out = v;
                return true;
            }
        }
        const bool stat = t.text == "stat";
        const bool text = t.text == "text", shown = t.text == "shown", exists = t.text == "exists";
        if (stat || text || shown || exists) {
            if (i + 1 >= tokens.size()) {
                error = "'" + t.text + "' needs " + (stat ? "a statistic name" : "a widget path");
                return false;
            }
            // The argument may be quoted, which is how a widget path with spaces is written.
            const std::string& arg = tokens[i + 1].text;
            if (arg.empty()) {
                error = "'" + t.text + "' needs " + (stat ? "a statistic name" : "a widget path") +
                        ", not an empty text";
                return false;
            }
            if (stat) {
                v.kind = ValueKind::Stat;
                // Splits at the first colon: damage:fire gives arg damage and part fire, and a:b:c
                // gives part b:c. Without a colon the whole word is the name. An empty half, as in
                // a: or :b, is refused.
                const size_t colon = arg.find(':');
                v.arg = arg.substr(0, colon);
                if (colon != std::string::npos) v.part = arg.substr(colon + 1);
                if (v.arg.empty() || (colon != std::string::npos && v.part.empty())) {
                    error = "'" + arg + "' is not a statistic (NAME or NAME:PART)";
                    return false;
                }
            } else {
                v.kind = text ? ValueKind::Text : shown ? ValueKind::Shown : ValueKind::Exists;
                v.arg = arg;
                // Of the four two-word values only text yields a text; stat, shown and exists are
                // compared as numbers.
                v.isText = text;
            }
            i += 2;
            out = v;
            return true;
        }
    }
    error = "'" + t.text + "' is not a value (" + KnownValues() + ")";
    return false;
}

bool ParseOp(const std::string& text, CompareOp& op) {
    static const std::map<std::string, CompareOp> ops = {
        {"==", CompareOp::Eq},
        {"!=", CompareOp::Ne},
        {"<", CompareOp::Lt},
        {"<=", CompareOp::Le},
        {">", CompareOp::Gt},
        {">=", CompareOp::Ge},
        {"contains", CompareOp::Contains},
    };
    // Leaves op untouched for an unknown word, so the caller can report it.
    auto it = ops.find(text);
    if (it == ops.end()) return false;
    op = it->second;
    return true;
}

// CONDITION from tokens[i]; stops before a word it does not own (the caller checks what is left).
bool ParseCondition(const std::vector<Token>& tokens, size_t& i, Condition& out, std::string& error) {
    // Built in a local copy and handed out at the end, so a failed condition never reaches out.
    // The cursor may have moved by then, but callers stop at the first error.
    Condition c;
    if (!ParseValue(tokens, i, c.value, error)) return false;
    if (i >= tokens.size()) {
        error =
            "a comparison is missing after '" + c.value.ToString() + "' (==, !=, <, <=, >, >= or contains)";
        return false;
    }
    if (tokens[i].quoted || !ParseOp(tokens[i].text, c.op)) {
        error = "'" + tokens[i].text + "' is not a comparison (==, !=, <, <=, >, >= or contains)";
        return false;
    }
    ++i;
    if (i >= tokens.size()) {
        error = std::string("nothing to compare with after '") + ToString(c.op) + "'";
        return false;
    }
    const Token& rhs = tokens[i++];
    // Quotes decide the kind of the right side: "5" is a text and 5 is a number. The quoted case
    // comes first so that "$g" in quotes stays a text and is not looked up as a kept name.
    if (rhs.quoted) {
        c.rhs.kind = Operand::Kind::Text;
        c.rhs.text = rhs.text;
    } else if (!rhs.text.empty() && rhs.text[0] == '$') {
        c.rhs.kind = Operand::Kind::Kept;
        c.rhs.text = rhs.text.substr(1);
        if (!ValidName(c.rhs.text)) {
            error = "'" + rhs.text + "' is not a kept name ($ and a name of letters, digits, - and _)";
            return false;
        }
        // An offset needs spaces around its sign: $g + 10 is three words and gives offset 10, $g -
        // 10 gives -10. Written together, $g-10 is one word and means a kept name g-10, as hyphens
        // are allowed in names.
        if (i + 1 < tokens.size() && !tokens[i].quoted && (tokens[i].text == "+" || tokens[i].text == "-")) {
            double offset = 0;
            if (!ParseNumber(tokens[i + 1].text, offset)) {
                error = "'" + tokens[i + 1].text + "' is not a number to add to $" + c.rhs.text;
                return false;
            }
            c.rhs.offset = tokens[i].text == "+" ? offset : -offset;
            i += 2;
        } else if (i < tokens.size() && !tokens[i].quoted &&
                   (tokens[i].text == "+" || tokens[i].text == "-")) {
            error = "'" + tokens[i].text + "' needs a number after it";
            return false;
        }
    } else if (ParseNumber(rhs.text, c.rhs.number)) {
        c.rhs.kind = Operand::Kind::Number;
    } else {
        error = "'" + rhs.text + "' is not a number, a \"quoted text\" or a $name";
        return false;
    }
    // What can be checked without the kept values: text against numbers and the text-only operator.
    const bool leftText = c.value.isText;
    // A $name on the left is let through here because its kind is still unknown; ParseScript
    // repeats the test once it knows.
    if (c.rhs.kind == Operand::Kind::Text && c.value.kind != ValueKind::Kept && !leftText) {
        error = "'" + c.value.ToString() + "' is a number; compare it with a number, not a text";
        return false;
    }
    if (c.rhs.kind == Operand::Kind::Number && leftText) {
        error = "'" + c.value.ToString() + "' is a text; compare it with a \"quoted text\"";
        return false;
    }
    if (leftText && c.op != CompareOp::Eq && c.op != CompareOp::Ne && c.op != CompareOp::Contains) {
        error = std::string("a text is compared with ==, != or contains, not ") + ToString(c.op);
        return false;
    }
    if (c.op == CompareOp::Contains && !leftText && c.value.kind != ValueKind::Kept) {
        error = "'contains' is for texts; '" + c.value.ToString() + "' is a number";
        return false;
    }
    // An exact comparison is the only one a tolerance can loosen, hence the limit to == and !=.
    // With gold == 1000 within 5% the tolerance is 5 and tolerancePercent is set.
    if (i < tokens.size() && !tokens[i].quoted && tokens[i].text == "within") {
        if (c.op != CompareOp::Eq && c.op != CompareOp::Ne) {
            error = "'within' goes with == or != only";
            return false;
        }
        if (leftText || c.rhs.kind == Operand::Kind::Text) {
            error = "'within' is for numbers, not texts";
            return false;
        }
        if (i + 1 >= tokens.size()) {
            error = "'within' needs a tolerance (a number, or a number and %)";
            return false;
        }
        std::string tol = tokens[i + 1].text;
        // The % has to touch the number. In 5 % it is a word of its own, which is left over and
        // refused by NoMore in the caller.
        if (!tol.empty() && tol.back() == '%') {
            c.tolerancePercent = true;
            tol.pop_back();
        }
        if (!ParseNumber(tol, c.tolerance) || c.tolerance < 0) {
            error = "'" + tokens[i + 1].text + "' is not a tolerance (a number from 0, or a number and %)";
            return false;
        }
        i += 2;
    }
    out = c;
    return true;
}

// Puts the words from index from onwards back into one string for an error text, with single
// spaces and without their quotes.
std::string Join(const std::vector<Token>& tokens, size_t from) {
    std::string s;
    for (size_t i = from; i < tokens.size(); ++i) s += (s.empty() ? "" : " ") + tokens[i].text;
    return s;
}

// Every command ends with this test, so a misspelt or surplus word makes the line an error instead
// of being ignored. i may already lie past the end, which counts as nothing left.
bool NoMore(const std::vector<Token>& tokens, size_t i, const std::string& command, std::string& error) {
    if (i >= tokens.size()) return true;
    error = "unexpected '" + Join(tokens, i) + "' after " + command;
    return false;
}

// Removes the carriage return at the end too, since ParseScript splits at the newline alone and
// leaves it on lines that end in both.
std::string Trimmed(std::string_view line) {
    size_t b = 0, e = line.size();
    while (b < e && (line[b] == ' ' || line[b] == '\t')) ++b;
    while (e > b && (line[e - 1] == ' ' || line[e - 1] == '\t' || line[e - 1] == '\r')) --e;
    return std::string(line.substr(b, e - b));
}

const char* kCommands =
    "wait, tap, press, click, widgets, speed, away, advance, save, restart, reload, autoplay, keep, "
    "expect or print";

}  // namespace

// Gives the value back in the script's own spelling, so an error text can quote what the user
// wrote: arg damage with part fire becomes stat damage:fire.
std::string ValueRef::ToString() const {
    switch (kind) {
        case ValueKind::Stat:
            return "stat " + arg + (part.empty() ? "" : ":" + part);
        case ValueKind::Text:
            return "text " + arg;
        case ValueKind::Shown:
            return "shown " + arg;
        case ValueKind::Exists:
            return "exists " + arg;
        case ValueKind::Kept:
            return "$" + arg;
        default:
            break;
    }
    for (const NamedValue& nv : kPlainValues)
        if (nv.kind == kind) return nv.name;
    // Reached only by a kind that has neither a case above nor an entry in kPlainValues.
    return "?";
}

// The reverse of the table in ParseOp; a new operator needs the same spelling in both.
const char* ToString(CompareOp op) {
    switch (op) {
        case CompareOp::Eq:
            return "==";
        case CompareOp::Ne:
            return "!=";
        case CompareOp::Lt:
            return "<";
        case CompareOp::Le:
            return "<=";
        case CompareOp::Gt:
            return ">";
        case CompareOp::Ge:
            return ">=";
        case CompareOp::Contains:
            return "contains";
    }
    return "?";
}

// Reads one line without knowledge of the others. out is written only for LineResult::Command and
// error only for LineResult::Error; a blank line or one with just a comment is Empty. Each branch
// fills the fields its command uses, and fields such as seconds, number and flag change their
// meaning with c.kind.
LineResult ParseScriptLine(std::string_view line, int lineNo, ScriptCommand& out, std::string& error) {
    std::vector<Token> tokens;
    if (!Tokenize(line, tokens, error)) return LineResult::Error;
    if (tokens.empty()) return LineResult::Empty;

    ScriptCommand c;
    c.line = lineNo;
    const std::string& word = tokens[0].text;
    if (tokens[0].quoted) {
        error = "a line starts with a command (" + std::string(kCommands) + "), not a quoted text";
        return LineResult::Error;
    }
    size_t i = 1;
    // Guards the access to tokens[i]. It has to stand on the left of && in the branches below, so
    // that a missing word is reported and never read.
    auto need = [&](const char* what) -> bool {
        if (i < tokens.size()) return true;
        error = "'" + word + "' needs " + what;
        return false;
    };
    bool ok = true;
    if (word == "wait") {
        if (i < tokens.size() && !tokens[i].quoted && tokens[i].text == "until") {
            c.kind = CommandKind::WaitUntil;
            // Set before the condition is read; a max at the end overwrites it. wait until day >=
            // 5 max 2h gives 7200 seconds.
            c.seconds = kDefaultUntilSeconds;
            ++i;
            ok = ParseCondition(tokens, i, c.condition, error);
            if (ok && i < tokens.size() && tokens[i].text == "max") {
                ok = i + 1 < tokens.size();
                // The && chain below keeps this message: ParseDuration is not called when the word
                // after max is missing.
                if (!ok) error = "'max' needs a duration";
                ok = ok && ParseDuration(tokens[i + 1].text, c.seconds, error);
                if (ok && c.seconds <= 0) {
                    ok = false;
                    error = "'max' needs a duration above 0";
                }
                i += 2;
            }
            ok = ok && NoMore(tokens, i, "the condition", error);
        } else {
            c.kind = CommandKind::Wait;
            ok = need("a duration (30, 1.5s, 2m, 1h)") && ParseDuration(tokens[i].text, c.seconds, error);
            // Moves on even when the word was missing or wrong; NoMore is then skipped because ok
            // is false.
            ++i;
            ok = ok && NoMore(tokens, i, "the duration", error);
        }
    } else if (word == "tap") {
        c.kind = CommandKind::Tap;
        c.count = 1;
        // The count may be left out, so tap every 2s means one tap with an interval of 2 seconds,
        // and tap alone means one tap.
        if (i < tokens.size() && tokens[i].text != "every") {
            double n = 0;
            // Compared with its floor, 2.5 is refused as not whole. The range is tested before the
            // cast below, so the value is sure to fit an int.
            if (!ParseNumber(tokens[i].text, n) || n != std::floor(n) || n < 1 || n > 1000000) {
                error = "'" + tokens[i].text + "' is not a number of taps (a whole number from 1 to 1000000)";
                return LineResult::Error;
            }
            c.count = static_cast<int>(n);
            ++i;
        }
        if (i < tokens.size() && tokens[i].text == "every") {
            ++i;
            ok = need("a duration after 'every'") && ParseDuration(tokens[i].text, c.seconds, error);
            ++i;
            if (ok && (c.seconds <= 0 || c.seconds > 3600)) {
                ok = false;
                error = "'every' needs a duration above 0 and at most 1h";
            }
        }
        // The limit holds only without an interval, when the whole count falls into one frame.
        // With every, the count may go up to 1000000.
        if (ok && c.seconds <= 0 && c.count > kMaxTapsAtOnce) {
            ok = false;
            error = "at most " + std::to_string(kMaxTapsAtOnce) +
                    " taps go in one frame; spread them with 'every'";
        }
        ok = ok && NoMore(tokens, i, "the taps", error);
    } else if (word == "press" || word == "click") {
        c.kind = word == "press" ? CommandKind::Press : CommandKind::Click;
        ok = need("a widget path (UIManager/BattleMap/StageReward)");
        if (ok) {
            c.text = tokens[i].text;
            ++i;
            if (c.text.empty()) {
                ok = false;
                error = "'" + word + "' needs a widget path, not an empty text";
            }
        }
        ok = ok && NoMore(tokens, i, "the path (quote a path with spaces)", error);
    } else if (word == "speed") {
        c.kind = CommandKind::Speed;
        ok = need("a game speed (1, 2 or 3)");
        if (ok && (!ParseNumber(tokens[i].text, c.number) || c.number < 0.1 || c.number > 3)) {
            ok = false;
            error = "'" + tokens[i].text + "' is not a game speed (a number from 0.1 to 3)";
        }
        ++i;
        ok = ok && NoMore(tokens, i, "the speed", error);
    } else if (word == "away" || word == "advance") {
        c.kind = word == "away" ? CommandKind::Away : CommandKind::Advance;
        ok = need("a wall-clock duration (59m, 2h, 1d)") && ParseDuration(tokens[i].text, c.seconds, error);
        ++i;
        ok = ok && NoMore(tokens, i, "the duration", error);
    } else if (word == "start") {
        c.kind = CommandKind::StartFirst;
        ok = need("'first' (start first: a new player's first start)");
        // Only the word is checked here; that the command stands at the start of the script is for
        // ParseScript to judge.
        if (ok && tokens[i].text != "first") {
            error = "'" + tokens[i].text + "' after 'start': only 'start first' is known";
            return LineResult::Error;
        }
        ++i;
        ok = ok && NoMore(tokens, i, "'start first'", error);
    } else if (word == "widgets") {
        c.kind = CommandKind::Widgets;
        ok = NoMore(tokens, i, "'widgets'", error);
    } else if (word == "back") {
        c.kind = CommandKind::Back;
        ok = NoMore(tokens, i, "'back'", error);
    } else if (word == "save") {
        c.kind = CommandKind::Save;
        ok = NoMore(tokens, i, "'save'", error);
    } else if (word == "restart") {
        c.kind = CommandKind::Restart;
        if (i < tokens.size() && tokens[i].text == "unsaved") {
            // Here flag means that the restart drops what was not saved; for autoplay the same
            // field means something else.
            c.flag = true;
            ++i;
        }
        ok = NoMore(tokens, i, "'restart' (only 'restart unsaved' may follow)", error);
    } else if (word == "reload") {
        c.kind = CommandKind::Reload;
        ok = NoMore(tokens, i, "'reload'", error);
    } else if (word == "autoplay") {
        c.kind = CommandKind::AutoPlay;
        ok = need("a tap rate (taps per second) or 'off'");
        if (ok && tokens[i].text == "off") {
            // off is the same as a rate of 0, but takes no nospend after it.
            c.number = 0;
            ++i;
        } else if (ok) {
            if (!ParseNumber(tokens[i].text, c.number) || c.number < 0 || c.number > 1000) {
                error =
                    "'" + tokens[i].text + "' is not a tap rate (taps per second from 0 to 1000) or 'off'";
                return LineResult::Error;
            }
            ++i;
            // Spending is on unless nospend follows: autoplay 5 gives number 5 with flag true, and
            // autoplay 5 nospend gives the same rate with flag false.
            c.flag = true;
            if (i < tokens.size() && tokens[i].text == "nospend") {
                c.flag = false;
                ++i;
            }
        }
        ok = ok && NoMore(tokens, i, "the tap rate (only 'nospend' may follow)", error);
    } else if (word == "keep") {
        c.kind = CommandKind::Keep;
        ok = need("a name and a value (keep g gold)");
        if (ok) {
            c.text = tokens[i].text;
            // A quoted name is refused even when its letters are valid. The name is written here
            // without the $ that later lines use to read it.
            if (tokens[i].quoted || !ValidName(c.text)) {
                error = "'" + c.text + "' is not a name to keep (letters, digits, - and _, first a letter)";
                return LineResult::Error;
            }
            ++i;
            ok = ParseValue(tokens, i, c.value, error) && NoMore(tokens, i, "the value", error);
        }
    } else if (word == "expect") {
        c.kind = CommandKind::Expect;
        ok = need("a condition (expect day >= 2)") && ParseCondition(tokens, i, c.condition, error) &&
             NoMore(tokens, i, "the condition", error);
    } else if (word == "print") {
        c.kind = CommandKind::Print;
        ok = need("values or \"texts\" to write");
        // Each pass either moves i forward or sets ok to false, so the loop ends. An item that
        // failed is still pushed, but the whole command is thrown away below.
        while (ok && i < tokens.size()) {
            PrintItem item;
            if (tokens[i].quoted) {
                item.isText = true;
                item.text = tokens[i].text;
                ++i;
            } else {
                ok = ParseValue(tokens, i, item.value, error);
            }
            c.items.push_back(std::move(item));
        }
    } else {
        error = "unknown command '" + word + "' (" + kCommands + ")";
        return LineResult::Error;
    }
    if (!ok) return LineResult::Error;
    // Keeps the text of the line as written, quotes included, for use in messages. print "a # b" #
    // note becomes print "a # b".
    std::string source = Trimmed(line);
    // The comment is not part of what the line says.
    size_t hash = std::string::npos;
    bool inQuote = false;
    for (size_t k = 0; k < source.size(); ++k) {
        // Steps over the character after a backslash, so that \" inside a text does not count as
        // its end. Tokenize has accepted the line before, so the quotes are known to pair up.
        if (source[k] == '\\' && inQuote) {
            ++k;
            continue;
        }
        if (source[k] == '"') inQuote = !inQuote;
        if (source[k] == '#' && !inQuote) {
            hash = k;
            break;
        }
    }
    // Trimmed again because cutting the comment leaves the spaces before it. When there is none,
    // hash is npos and the whole line is kept.
    c.source = Trimmed(std::string_view(source).substr(0, hash));
    out = std::move(c);
    return LineResult::Command;
}

// Goes on after a bad line so that one pass reports the errors of the whole script. A failed keep
// does not register its name, so later lines that use it are reported as well.
Script ParseScript(std::string_view text) {
    Script script;
    // Kept names seen so far, and whether each holds a text.
    std::map<std::string, bool> kept;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t nl = text.find('\n', pos);
        const std::string_view line =
            text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // For the last line pos is set one past the size, which ends the loop; a position equal to
        // the size must still be looked at.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // After a final newline one empty piece remains, which is not a line. The text a, newline,
        // b, newline has two lines, not three.
        if (nl == std::string_view::npos && line.empty()) break;

        ScriptCommand c;
        std::string error;
        const LineResult r = ParseScriptLine(line, lineNo, c, error);
        if (r == LineResult::Empty) continue;
        if (r == LineResult::Error) {
            script.errors.push_back({lineNo, error});
            continue;
        }
        // Kept names must come from an earlier line, and keep their kind of value.
        auto keptIsText = [&](const std::string& name, bool& isText) -> bool {
            auto it = kept.find(name);
            if (it == kept.end()) {
                error = "$" + name + " is not kept by an earlier line (keep " + name + " VALUE)";
                return false;
            }
            isText = it->second;
            return true;
        };
        bool ok = true;
        // Does nothing once ok is false, so with several unknown names in one print the first is
        // the one reported.
        auto resolve = [&](ValueRef& v) {
            if (ok && v.kind == ValueKind::Kept) ok = keptIsText(v.arg, v.isText);
        };
        if (c.kind == CommandKind::Keep) resolve(c.value);
        if (c.kind == CommandKind::Print)
            for (PrintItem& item : c.items)
                if (!item.isText) resolve(item.value);
        if (c.kind == CommandKind::Expect || c.kind == CommandKind::WaitUntil) {
            Condition& cond = c.condition;
            resolve(cond.value);
            // The kinds of both sides are settled from here on, so the tests of ParseCondition are
            // repeated for kept names. After keep t text PATH, the line expect $t > 3 passed there
            // and fails here as a text against a number.
            bool rightText = cond.rhs.kind == Operand::Kind::Text;
            if (ok && cond.rhs.kind == Operand::Kind::Kept) ok = keptIsText(cond.rhs.text, rightText);
            if (ok && rightText && cond.rhs.offset != 0) {
                ok = false;
                error = "$" + cond.rhs.text + " holds a text; nothing can be added to it";
            }
            if (ok && cond.value.isText != rightText) {
                ok = false;
                error = "'" + cond.value.ToString() + "' is a " + (cond.value.isText ? "text" : "number") +
                        " and what it is compared with a " + (rightText ? "text" : "number");
            }
            if (ok && cond.value.isText &&
                (cond.op != CompareOp::Eq && cond.op != CompareOp::Ne && cond.op != CompareOp::Contains)) {
                ok = false;
                error = std::string("a text is compared with ==, != or contains, not ") + ToString(cond.op);
            }
            if (ok && !cond.value.isText && cond.op == CompareOp::Contains) {
                ok = false;
                error = "'contains' is for texts; '" + cond.value.ToString() + "' is a number";
            }
            if (ok && cond.value.isText && (cond.tolerance > 0 || cond.tolerancePercent)) {
                ok = false;
                error = "'within' is for numbers, not texts";
            }
        }
        if (!ok) {
            script.errors.push_back({lineNo, error});
            continue;
        }
        // Counts accepted commands only; blank lines and comments before it do no harm.
        if (c.kind == CommandKind::StartFirst && !script.commands.empty()) {
            script.errors.push_back({lineNo, "'start first' must be the script's first command"});
            continue;
        }
        // Entered after the checks, so keep g $g needs an earlier g. Keeping a name again replaces
        // its kind for the lines below.
        if (c.kind == CommandKind::Keep) kept[c.text] = c.value.isText;
        script.commands.push_back(std::move(c));
    }
    if (script.commands.empty() && script.errors.empty())
        script.errors.push_back({0, "the script has no commands"});
    return script;
}

}  // namespace runehold::sim
