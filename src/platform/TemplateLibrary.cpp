/*
 * Turns JSON text into a library of named node templates and builds node trees from them. LoadText
 * parses a text, has ParseNode turn each top-level entry into a TemplateNode tree and CheckRefs
 * confirm its child paths, and stores the templates only once the whole text has passed. Content
 * failures travel as ParseFailure with a JSON pointer and leave LoadText as TemplateLoadError.
 * LoadDirectory loads its files in sorted order and then checks the template names that fields
 * mention, which LoadText and LoadFile do not do by themselves. Build works in two passes,
 * creating all nodes before resolving references between them.
 */
#include "platform/TemplateLibrary.h"

#include <algorithm>
#include <atomic>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace platform {

namespace {
// Internal exception that keeps the place and the message apart; LoadText catches it and puts the
// source name in front.
struct ParseFailure {
    std::string path;
    std::string message;
};

// Being noreturn, it lets ParseNode use a pointer right after its null check without an else
// branch.
[[noreturn]] void Fail(const std::string& path, const std::string& message) {
    throw ParseFailure{path, message};
}

// Appends one key to a JSON pointer. A slash inside a key would look like another level, so it is
// escaped: "/hut" and "a/b" give "/hut/a~1b".
std::string Child(const std::string& path, std::string_view key) {
    std::string k(key);
    // JSON pointer escaping
    std::string esc;
    // Going character by character keeps the ~ of a fresh ~1 from being escaped again.
    for (char c : k) {
        if (c == '~')
            esc += "~0";
        else if (c == '/')
            esc += "~1";
        else
            esc += c;
    }
    return path + "/" + esc;
}

// Follows child names from the root: "body/arm" goes to the child body, then to its child arm. An
// empty path gives the root itself, a missing name gives null, and among siblings of the same name
// the first is taken.
const TemplateNode* FindByPath(const TemplateNode& root, std::string_view path) {
    const TemplateNode* n = &root;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const TemplateNode* next = n->FindChild(part);
        if (!next) return nullptr;
        n = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return n;
}

// Copies one template node's own values onto a built node; BuildTree deals with the children.
// Fields are applied in list order.
void ApplyTree(const TemplateNode& t, Node& n) {
    n.SetName(t.name);
    n.localPosition = t.position;
    n.localEulerAngles = t.rotation;
    n.localScale = t.scale;
    n.drawLayer = t.layer;
    n.drawOrder = t.order;
    for (auto& f : t.fields)
        if (f.apply) f.apply(n);
    // Switched off last, after the fields have been applied. An active template node makes no call
    // at all.
    if (!t.active) n.SetActive(false);
}

// Builds the same document as Json::parse, each object and array once its members are all read: the
// library's own builder grows an object's member list one by one, and every growth copies the whole
// subtrees read so far (its members have a const key, so they cannot be moved).
class DocumentBuilder {
  public:
    // The root is written when the outermost value is complete, not before.
    explicit DocumentBuilder(Json& root) : root_(root) {}

    // The value events return true, which tells the library's parser to go on.
    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool v) { return Add(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Add(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Add(Json(v)); }
    bool number_float(Json::number_float_t v, const std::string&) { return Add(Json(v)); }
    bool string(std::string& v) { return Add(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return Add(Json(std::move(v))); }
    bool start_object(std::size_t) { return Open(true); }
    // The key waits in the enclosing object's frame until its value is complete. If that value is
    // an object too, its keys go to a deeper frame and leave this one alone.
    bool key(std::string& k) {
        frames_[depth_ - 1].key = std::move(k);
        return true;
    }
    bool end_object() {
        // Popping first makes the Add below reach the enclosing container. The reference stays
        // good because only depth_ changes, not frames_.
        Frame& f = frames_[--depth_];
        Json object(Json::value_t::object);
        // Filling the object's own container directly allows one reservation for all members,
        // which are then moved in without regrowth.
        auto& members = static_cast<Json::object_t::Container&>(*object.get_ptr<Json::object_t*>());
        members.reserve(f.members.size());
        for (auto& member : f.members) {
            // A repeated key keeps its first place and takes the last value, as Json::parse does.
            auto same = std::find_if(members.begin(), members.end(),
                                     [&](const auto& m) { return m.first == member.first; });
            // For {"a":1,"b":2,"a":3} the result is a = 3, then b = 2.
            if (same != members.end())
                same->second = std::move(member.second);
            else
                members.emplace_back(std::move(member.first), std::move(member.second));
        }
        // Clearing keeps the capacity for the next object at this depth.
        f.members.clear();
        return Add(std::move(object));
    }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() {
        Frame& f = frames_[--depth_];
        Json array(Json::value_t::array);
        *array.get_ptr<Json::array_t*>() = std::move(f.items);
        // A moved-from vector has unspecified contents, so it is emptied before the frame is used
        // again.
        f.items.clear();
        return Add(std::move(array));
    }
    // The template parameter keeps the exception's own type when it is thrown. LoadText catches it
    // through the base Json::exception.
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& ex) {
        throw ex;
    }

  private:
    // An object uses key and members, an array uses items. One frame has room for both since a
    // later container of either kind may reuse it.
    struct Frame {
        bool object = false;
        std::string key;
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> items;
    };

    // A new frame is made only when nesting gets deeper than before; otherwise an emptied one is
    // taken over.
    bool Open(bool object) {
        if (depth_ == frames_.size()) frames_.emplace_back();
        frames_[depth_++].object = object;
        return true;
    }
    // Finished values all arrive here: the outermost becomes the root, others join the innermost
    // open container, under the pending key if that is an object.
    bool Add(Json&& v) {
        if (depth_ == 0) {
            root_ = std::move(v);
            return true;
        }
        Frame& f = frames_[depth_ - 1];
        if (f.object)
            f.members.emplace_back(std::move(f.key), std::move(v));
        else
            f.items.push_back(std::move(v));
        return true;
    }

    Json& root_;
    // One frame per open object or array, kept for reuse by later ones at the same depth.
    std::vector<Frame> frames_;
    // Counts the containers open now, which may be fewer than frames_ holds; the innermost is
    // frames_[depth_ - 1].
    size_t depth_ = 0;
};

// Reads the plain JSON our content files are written in straight into a builder, several times
// faster than the library's lexer: ASCII strings with the short escapes, numbers, literals, white
// space. Anything else (comments, \\u escapes, other bytes, any error) makes Read() false, and the
// caller then gives the whole text to the library parser, which takes it or says what is wrong.
class PlainJsonReader {
  public:
    // Keeps pointers into the text rather than a copy, so the text must outlive the reader.
    PlainJsonReader(std::string_view text, DocumentBuilder& out)
        : p_(text.data()), end_(text.data() + text.size()), out_(out) {}

    // True only if one complete value, with white space around it, uses up the whole text. After
    // false the builder may hold part of a document and has to be thrown away.
    bool Read() {
        std::vector<char> open;  // '{' or '[' per open container
        // For {"a":[1]} the first pass opens the object and reads its key, the second opens the
        // array, and the third reads 1; the inner loop then closes both and finds the end of the
        // text.
        for (;;) {
            const Step step = Value(open);
            if (step == Step::Failed) return false;
            if (step == Step::Opened) continue;  // read its first value
            // After a value: close containers, or go on after a comma.
            for (;;) {
                SkipSpace();
                if (open.empty()) return p_ == end_;
                if (p_ == end_) return false;
                const char c = *p_++;
                if (c == ',') {
                    // An object needs another key after a comma, so a trailing comma fails here.
                    // In an array it fails in the next Value call, which finds no value at the
                    // bracket.
                    if (open.back() == '{' && !Key()) return false;
                    break;
                }
                // The closing character must match the innermost container, so [1} is refused.
                if (c != (open.back() == '{' ? '}' : ']')) return false;
                if (open.back() == '{')
                    out_.end_object();
                else
                    out_.end_array();
                open.pop_back();
            }
        }
    }

  private:
    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // Read stands for a complete value, an empty container included; Opened for a container whose
    // first value is still to come.
    enum class Step { Failed, Read, Opened };
    static Step Done(bool ok) { return ok ? Step::Read : Step::Failed; }

    // One value; an object or array that is not empty is left open (an object with its first key
    // read), so that nesting costs no recursion.
    Step Value(std::vector<char>& open) {
        SkipSpace();
        if (p_ == end_) return Step::Failed;
        switch (*p_) {
            case '{':
                ++p_;
                // The largest size_t is the library's mark for a size not known in advance.
                out_.start_object(static_cast<std::size_t>(-1));
                SkipSpace();
                // An empty object is finished on the spot and does not go onto the open stack;
                // Key() would fail on the brace.
                if (p_ != end_ && *p_ == '}') {
                    ++p_;
                    return Done(out_.end_object());
                }
                open.push_back('{');
                return Key() ? Step::Opened : Step::Failed;
            case '[':
                ++p_;
                out_.start_array(static_cast<std::size_t>(-1));
                SkipSpace();
                if (p_ != end_ && *p_ == ']') {
                    ++p_;
                    return Done(out_.end_array());
                }
                open.push_back('[');
                return Step::Opened;
            // The builder moves text_ away, which is fine because String() clears it before each
            // use.
            case '"': return Done(String() && out_.string(text_));
            case 't': return Done(Literal("true") && out_.boolean(true));
            case 'f': return Done(Literal("false") && out_.boolean(false));
            case 'n': return Done(Literal("null") && out_.null());
            // Whatever starts no other value is tried as a number. Number() insists on a digit, so
            // a comment or stray letter fails there.
            default: return Done(Number());
        }
    }

    // Leaves p_ just after the colon. The builder gets the name before the colon is checked, but a
    // failure here discards that builder anyway.
    bool Key() {
        SkipSpace();
        if (p_ == end_ || *p_ != '"' || !String()) return false;
        out_.key(text_);
        SkipSpace();
        if (p_ == end_ || *p_ != ':') return false;
        ++p_;
        return true;
    }

    // The length is compared first so that the view does not reach past the end of the text. For
    // truex the word matches, and Read() then fails on the x.
    bool Literal(std::string_view word) {
        if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        return true;
    }

    bool String() {
        // p_ has to be on the quote when String() is called. The decoded text ends up in text_,
        // with p_ after the closing quote.
        ++p_;  // the opening quote
        text_.clear();
        for (;;) {
            const char* run = p_;
            // Plain characters are collected as a run and appended in one go. The casts matter
            // where char is signed: bytes from 0x80 up would otherwise compare as negative.
            while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
                   static_cast<unsigned char>(*p_) < 0x80)
                ++p_;
            text_.append(run, p_);
            if (p_ == end_) return false;
            if (*p_ == '"') {
                ++p_;
                return true;
            }
            // Two characters must remain before p_[1] may be read. A control character or a byte
            // from 0x80 up also ends here.
            if (*p_ != '\\' || end_ - p_ < 2) return false;
            // The two strings are paired by position: n is at index 5 in the first, the newline at
            // index 5 in the second. Keep them in step.
            static constexpr std::string_view kEscapes = "\"\\/bfnrt", kMeanings = "\"\\/\b\f\n\r\t";
            const size_t which = kEscapes.find(p_[1]);
            if (which == std::string_view::npos) return false;
            text_ += kMeanings[which];
            p_ += 2;
        }
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, typed as the library types it: a negative whole
    // number as integer and others as unsigned while they fit, anything else as a finite double.
    bool Number() {
        const char* start = p_;
        const bool negative = p_ != end_ && *p_ == '-';
        if (negative) ++p_;
        auto digits = [&] {
            const char* from = p_;
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
            return p_ - from;
        };
        const char* whole = p_;
        const auto wholeDigits = digits();
        // 0 and 0.5 pass; 007 and a lone minus sign do not.
        if (wholeDigits == 0 || (*whole == '0' && wholeDigits > 1)) return false;
        bool integral = true;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (digits() == 0) return false;
            integral = false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (digits() == 0) return false;
            integral = false;
        }
        if (integral) {
            uint64_t magnitude = 0;
            bool fits = true;
            for (const char* d = whole; d != p_; ++d) {
                const uint64_t digit = static_cast<uint64_t>(*d - '0');
                // Tests for overflow before multiplying. For 18446744073709551615 the last step
                // compares 1844674407370955161 with an equal limit and passes; with a final 6 the
                // limit drops by one and the number no longer fits.
                if (magnitude > (UINT64_MAX - digit) / 10) {
                    fits = false;
                    break;
                }
                magnitude = magnitude * 10 + digit;
            }
            if (fits && !negative) return out_.number_unsigned(magnitude);
            // The magnitude 2^63 is a valid negative number but has no positive int64_t, so
            // INT64_MIN is given directly instead of negating. Anything below that falls through
            // to double.
            if (fits && magnitude <= uint64_t(1) << 63)
                return out_.number_integer(magnitude == uint64_t(1) << 63
                                               ? INT64_MIN
                                               : -static_cast<int64_t>(magnitude));
        }
        // As the library reads it: strtod on the text, with '.' as the decimal point (checked by the
        // caller).
        number_.assign(start, p_);
        // strtod needs a terminated string, which a stretch of the text is not, hence the copy in
        // number_.
        const double value = std::strtod(number_.c_str(), nullptr);
        // 1e999 becomes infinity and is refused here, which leaves the error message to the
        // library parser.
        if (!std::isfinite(value)) return false;
        return out_.number_float(value, number_);
    }

    const char* p_;
    const char* end_;
    DocumentBuilder& out_;
    std::string text_, number_;
};

}  // namespace

Json ParseContentJson(std::string_view text) {
    Json doc;
    {
        DocumentBuilder builder(doc);
        // strtod follows the C locale: where the decimal point is a comma it would read 1.5 as 1,
        // so the quick reader is skipped there.
        if (*std::localeconv()->decimal_point == '.' && PlainJsonReader(text, builder).Read()) return doc;
    }
    // Starts with a new builder, because a failed quick read may have left frames open in the
    // first.
    DocumentBuilder builder(doc);
    // The two flags make the parser refuse anything after the document and skip comments.
    Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, true, true);
    return doc;
}

namespace {
bool LeftOut(const TemplateNode& c, std::span<const std::string_view> leaveOut) {
    return std::find(leaveOut.begin(), leaveOut.end(), c.name) != leaveOut.end();
}
}  // namespace

// Names in leaveOut count only for the direct children of this node, as the recursive call does
// not hand the list on. t.type must be set, which ParseNode ensures for the nodes it returns.
std::unique_ptr<Node> TemplateLibrary::BuildTree(const TemplateNode& t,
                                                 std::span<const std::string_view> leaveOut) {
    auto n = t.type->factory();
    n->SetTypeName(t.type->name);
    ApplyTree(t, *n);
    for (auto& c : t.children)
        if (!LeftOut(c, leaveOut)) n->AddChild(BuildTree(c));
    return n;
}

// Walks the template and the built tree side by side, so it needs the same leaveOut that BuildTree
// had. With template children A, B, C and B left out, built child 0 pairs with A and child 1 with
// C.
void TemplateLibrary::ResolveTree(const TemplateNode& t, Node& n, Node& root,
                                  std::span<const std::string_view> leaveOut) {
    for (auto& f : t.fields)
        if (f.resolve) f.resolve(n, root);
    size_t built = 0;  // built children are in template order, less those left out
    for (size_t i = 0; i < t.children.size() && built < n.childCount(); ++i) {
        if (LeftOut(t.children[i], leaveOut)) continue;
        ResolveTree(t.children[i], *n.child(built++), root);
    }
}

// The pointer leads into the fields vector and holds only while that vector is not changed.
const FieldValue* TemplateNode::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const TemplateNode* TemplateNode::FindChild(std::string_view childName) const {
    for (auto& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

// Lays one JSON node over a starting copy: the root of a named base, the matching child of that
// base, or an empty node. Keys that are absent keep the inherited value. The type is settled
// before the fields because they are looked up on it.
TemplateNode TemplateLibrary::ParseNode(const Json& j, const std::string& path, const TemplateNode* base,
                                        bool isRoot, const std::string& templateName) const {
    if (!j.is_object()) Fail(path, std::string("expected an object, got ") + detail::JsonKindName(j));
    // Children nest by recursion here and when the tree is built: bound it well before the stack.
    struct Depth {
        int& d;
        explicit Depth(int& depth) : d(++depth) {}
        // Runs when Fail throws as well, so the count returns to its old value whichever way the
        // call ends.
        ~Depth() { --d; }
    } depth(parseDepth_);
    if (depth.d > kMaxDepth)
        Fail(path, "children nested more than " + std::to_string(kMaxDepth) + " deep");
    static const char* kKeys[] = {"type",  "base",  "name",  "active", "position", "rotation",
                                  "scale", "layer", "order", "fields", "children"};
    // These values index both kKeys and given, so the enum and the key list must keep the same
    // order.
    enum { kType, kBase, kName, kActive, kPosition, kRotation, kScale, kLayer, kOrder, kFields, kChildren };
    // Each known key's value, found in one pass (an object's keys are unique).
    const Json* given[std::size(kKeys)] = {};
    for (auto it = j.begin(); it != j.end(); ++it) {
        auto known =
            std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; });
        if (known == std::end(kKeys))
            Fail(Child(path, it.key()),
                 "unknown key (expected one of type, base, name, active, position, rotation, "
                 "scale, layer, order, fields, children)");
        given[known - std::begin(kKeys)] = &it.value();
    }
    TemplateNode node;
    if (given[kBase]) {
        if (!isRoot) Fail(Child(path, "base"), "only a template's top node can name a base");
        if (!given[kBase]->is_string()) Fail(Child(path, "base"), "expected a template name");
        const auto& baseName = given[kBase]->get_ref<const std::string&>();
        const Template* bt = nullptr;
        // Templates from the text being loaded come first, so on a reload a derived template picks
        // up the new base rather than the old one still in templates_.
        if (pending_) {
            auto it = pending_->find(baseName);
            if (it != pending_->end()) bt = it->second.get();
        }
        if (!bt) bt = Find(baseName);
        if (!bt)
            Fail(Child(path, "base"), "unknown base template \"" + baseName + "\" (it must be loaded first)");
        // A copy by value: loading the base again later does not alter templates already derived
        // from it.
        node = bt->root;
    } else if (base) {
        node = *base;
    }

    if (given[kType]) {
        const Json& jt = *given[kType];
        if (!jt.is_string())
            Fail(Child(path, "type"), std::string("expected a type name, got ") + detail::JsonKindName(jt));
        const TypeInfo* type = registry_.Find(jt.get<std::string>());
        if (!type) Fail(Child(path, "type"), "unknown node type \"" + jt.get<std::string>() + "\"");
        // A type may be narrowed but not swapped, since the inherited field values were parsed for
        // the base's type.
        if (node.type && !type->IsA(node.type))
            Fail(Child(path, "type"),
                 "type \"" + type->name + "\" does not extend the base's \"" + node.type->name + "\"");
        node.type = type;
    }
    if (!node.type) Fail(path, "missing \"type\"");

    if (given[kName]) {
        if (!given[kName]->is_string()) Fail(Child(path, "name"), "expected a string");
        node.name = given[kName]->get_ref<const std::string&>();
    } else if (isRoot) {
        // A name inherited from the base's top node gives way to this template's own name.
        node.name = templateName;
    } else if (!base) {
        Fail(path, "a child needs a \"name\"");
    }

    // Parses straight into the node's member, whose type selects the FieldTraits to use.
    auto readField = [&](int key, auto& out) {
        if (!given[key]) return;
        std::string error;
        if (!FieldTraits<std::decay_t<decltype(out)>>::Parse(*given[key], out, error))
            Fail(Child(path, kKeys[key]), error);
    };
    readField(kActive, node.active);
    readField(kPosition, node.position);
    readField(kRotation, node.rotation);
    readField(kScale, node.scale);
    readField(kLayer, node.layer);
    readField(kOrder, node.order);

    if (given[kFields]) {
        const Json& jf = *given[kFields];
        std::string fpath = Child(path, "fields");
        if (!jf.is_object()) Fail(fpath, std::string("expected an object, got ") + detail::JsonKindName(jf));
        for (auto it = jf.begin(); it != jf.end(); ++it) {
            const FieldInfo* fi = node.type->FindField(it.key());
            if (!fi) Fail(Child(fpath, it.key()), "unknown field of " + node.type->name);
            FieldValue fv;
            std::string error;
            if (!fi->parse(it.value(), fv, error)) {
                // Nested errors start with their own sub-path ("/2: ...").
                if (!error.empty() && error[0] == '/') {
                    // For a field named points, the error "/2: expected a number" is reported at
                    // .../fields/points/2 with the message "expected a number".
                    auto colon = error.find(": ");
                    Fail(Child(fpath, it.key()) + error.substr(0, colon),
                         colon == std::string::npos ? error : error.substr(colon + 2));
                }
                Fail(Child(fpath, it.key()), error);
            }
            // An overridden field keeps its place in the list, so the order in which fields are
            // applied stays that of the base.
            auto existing = std::find_if(node.fields.begin(), node.fields.end(),
                                         [&](const FieldValue& f) { return f.name == fv.name; });
            if (existing != node.fields.end())
                *existing = std::move(fv);
            else
                node.fields.push_back(std::move(fv));
        }
    }

    if (given[kChildren]) {
        const Json& jc = *given[kChildren];
        std::string cpath = Child(path, "children");
        if (!jc.is_array()) Fail(cpath, std::string("expected an array, got ") + detail::JsonKindName(jc));
        for (size_t i = 0; i < jc.size(); ++i) {
            std::string ipath = cpath + "/" + std::to_string(i);
            const Json& jci = jc[i];
            // node.children also holds entries added earlier in this loop, so a second entry of
            // the same name patches the first.
            TemplateNode* match = nullptr;
            // An entry that is no object gets end() here, and ParseNode then reports its wrong
            // kind.
            auto named = jci.is_object() ? jci.find("name") : jci.end();
            if (named != jci.end() && named->is_string()) {
                const auto& cname = named->get_ref<const std::string&>();
                // Same name as a child of the base: patch that child (a "type" there may narrow it).
                for (auto& existing : node.children)
                    if (existing.name == cname) {
                        match = &existing;
                        break;
                    }
            }
            // match stays valid during the recursive call because node.children is changed only
            // after that returns.
            if (match)
                *match = ParseNode(jci, ipath, match, false, templateName);
            else
                node.children.push_back(ParseNode(jci, ipath, nullptr, false, templateName));
        }
    }
    return node;
}

// Runs on the finished template, since a path may name a child that comes later or from the base.
// Paths start at the top node, so root stays the same throughout the recursion.
void TemplateLibrary::CheckRefs(const TemplateNode& root, const TemplateNode& n,
                                const std::string& path) const {
    for (auto& f : n.fields) {
        auto check = [&](const std::string& p) {
            if (!p.empty() && !FindByPath(root, p))
                Fail(Child(Child(path, "fields"), f.name), "no child \"" + p + "\" in this template");
        };
        if (f.resolve) {
            // The single path counts only when there is no list. An empty path means no reference
            // and passes.
            if (f.refPaths.empty()) check(f.refPath);
            for (auto& p : f.refPaths) check(p);
        }
    }
    for (size_t i = 0; i < n.children.size(); ++i)
        CheckRefs(root, n.children[i], path + "/children/" + std::to_string(i));
}

// All or nothing: new templates gather in loaded, and a failure in any of them leaves templates_
// as it was.
void TemplateLibrary::LoadText(std::string_view text, const std::string& sourceName) {
    Json doc;
    try {
        doc = ParseContentJson(text);
    } catch (const Json::exception& e) {
        // Parse errors, and numbers out of range such as 1e999.
        throw TemplateLoadError(sourceName + ": malformed JSON: " + e.what());
    }
    if (!doc.is_object())
        throw TemplateLoadError(sourceName + ": the file must be an object of named templates");

    std::unordered_map<std::string, std::shared_ptr<Template>> loaded;
    // Lets ParseNode find bases defined earlier in the same text. It points at a local map, so it
    // is cleared when parsing ends or a ParseFailure is passed on.
    pending_ = &loaded;
    try {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            std::string path = Child("", it.key());
            if (loaded.count(it.key())) Fail(path, "template defined twice in this file");
            // Loading the same source again may replace its own templates; a name owned by another
            // source is an error.
            if (auto old = templates_.find(it.key());
                old != templates_.end() && old->second->file != sourceName)
                Fail(path, "template already defined in " + old->second->file);
            auto t = std::make_shared<Template>();
            t->name = it.key();
            t->file = sourceName;
            t->root = ParseNode(it.value(), path, nullptr, true, it.key());
            CheckRefs(t->root, t->root, path);
            loaded[it.key()] = std::move(t);
        }
    } catch (const ParseFailure& f) {
        pending_ = nullptr;
        throw TemplateLoadError(sourceName + ": " + f.path + ": " + f.message);
    }
    pending_ = nullptr;
    for (auto& [name, t] : loaded) templates_[name] = std::move(t);
    static std::atomic<uint64_t> lastGeneration{0};  // one count for all libraries: no generation comes twice
    // Changes with each load that succeeds, even one that brings no templates, and stays put when
    // a load fails.
    generation_ = ++lastGeneration;
}

// The path doubles as the source name, so the same file under another spelling of its path counts
// as a different source.
void TemplateLibrary::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TemplateLoadError(path + ": cannot open the file");
    // Straight into one string when the size is known; through a stream buffer otherwise.
    std::string text;
    in.seekg(0, std::ios::end);
    // tellg gives -1 when the stream cannot be positioned, which leads to the second branch below.
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size >= 0 && in) {
        text.resize(static_cast<size_t>(size));
        in.read(text.data(), size);
        // Cuts the string to what actually arrived, in case the file yields fewer bytes than its
        // size promised.
        text.resize(static_cast<size_t>(in.gcount()));
    } else {
        // A failed seek leaves error flags on the stream, so they are reset before reading on.
        in.clear();
        std::ostringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    LoadText(text, path);
}

void TemplateLibrary::LoadDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw TemplateLoadError(dir + ": no such template folder");
    std::vector<std::string> files;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path().string());
    // The file system lists entries in no fixed order. Sorting makes it repeatable and decides
    // which bases are ready in time: a_base.json is loaded before b_hut.json.
    std::sort(files.begin(), files.end());
    for (auto& f : files) LoadFile(f);
    // Waits until all files are in, because a field may name a template from a later one. If this
    // throws, the templates already loaded remain.
    CheckTemplateNames();
}

void TemplateLibrary::CheckTemplateNames() const {
    std::vector<std::string> names = Names();  // sorted, so the first failure is always the same
    for (const std::string& name : names) {
        const Template& t = *templates_.at(name);
        // Uses its own stack instead of recursion and carries each node's path along for the error
        // message.
        std::vector<std::pair<const TemplateNode*, std::string>> todo{{&t.root, Child("", name)}};
        while (!todo.empty()) {
            // Copied, not referenced, because pop_back destroys the entry.
            auto [n, path] = todo.back();
            todo.pop_back();
            for (const FieldValue& f : n->fields)
                for (const std::string& named : f.templateNames)
                    if (!named.empty() && !Has(named))
                        throw TemplateLoadError(t.file + ": " + Child(Child(path, "fields"), f.name) +
                                                ": no template named \"" + named + "\"");
            for (size_t i = 0; i < n->children.size(); ++i)
                todo.emplace_back(&n->children[i], path + "/children/" + std::to_string(i));
        }
    }
}

// The pointer is borrowed from templates_; loading that template again replaces the object behind
// it.
const Template* TemplateLibrary::Find(std::string_view name) const {
    auto it = templates_.find(std::string(name));
    return it == templates_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TemplateLibrary::Names() const {
    std::vector<std::string> names;
    for (auto& [n, t] : templates_) names.push_back(n);
    std::sort(names.begin(), names.end());
    return names;
}

// References are resolved only after the whole tree exists, since one may lead to a node built
// later than its owner. The template name goes on the top node alone.
std::unique_ptr<Node> TemplateLibrary::Build(const Template& t) {
    auto root = BuildTree(t.root);
    ResolveTree(t.root, *root, *root);
    root->SetTemplateName(t.name);
    return root;
}

// An unknown name gives null rather than an exception.
std::unique_ptr<Node> TemplateLibrary::Build(std::string_view name) const {
    const Template* t = Find(name);
    return t ? Build(*t) : nullptr;
}

}  // namespace platform
