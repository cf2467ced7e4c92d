#include "platform/TemplateLibrary.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {

namespace {
struct ParseFailure {
    std::string path;
    std::string message;
};

[[noreturn]] void Fail(const std::string& path, const std::string& message) {
    throw ParseFailure{path, message};
}

std::string Child(const std::string& path, std::string_view key) {
    std::string k(key);
    // JSON pointer escaping
    std::string esc;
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

void ApplyTree(const TemplateNode& t, Node& n) {
    n.SetName(t.name);
    n.localPosition = t.position;
    n.localEulerAngles = t.rotation;
    n.localScale = t.scale;
    n.drawLayer = t.layer;
    n.drawOrder = t.order;
    for (auto& f : t.fields)
        if (f.apply) f.apply(n);
    if (!t.active) n.SetActive(false);
}

// Builds the same document as Json::parse, each object and array once its members are all read: the
// library's own builder grows an object's member list one by one, and every growth copies the whole
// subtrees read so far (its members have a const key, so they cannot be moved).
class DocumentBuilder {
  public:
    explicit DocumentBuilder(Json& root) : root_(root) {}

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool v) { return Add(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Add(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Add(Json(v)); }
    bool number_float(Json::number_float_t v, const std::string&) { return Add(Json(v)); }
    bool string(std::string& v) { return Add(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return Add(Json(std::move(v))); }
    bool start_object(std::size_t) { return Open(true); }
    bool key(std::string& k) {
        frames_[depth_ - 1].key = std::move(k);
        return true;
    }
    bool end_object() {
        Frame& f = frames_[--depth_];
        Json object(Json::value_t::object);
        auto& members = static_cast<Json::object_t::Container&>(*object.get_ptr<Json::object_t*>());
        members.reserve(f.members.size());
        for (auto& member : f.members) {
            // A repeated key keeps its first place and takes the last value, as Json::parse does.
            const std::string& k = member.first;
            auto same =
                std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == k; });
            if (same != members.end())
                same->second = std::move(member.second);
            else
                members.emplace_back(std::move(member.first), std::move(member.second));
        }
        f.members.clear();
        return Add(std::move(object));
    }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() {
        Frame& f = frames_[--depth_];
        Json array(Json::value_t::array);
        *array.get_ptr<Json::array_t*>() = std::move(f.items);
        f.items.clear();
        return Add(std::move(array));
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& ex) {
        throw ex;
    }

  private:
    struct Frame {
        bool object = false;
        std::string key;
        std::vector<std::pair<std::string, Json>> members;
        std::vector<Json> items;
    };

    bool Open(bool object) {
        if (depth_ == frames_.size()) frames_.emplace_back();
        frames_[depth_++].object = object;
        return true;
    }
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
    size_t depth_ = 0;
};

}  // namespace

namespace {
bool LeftOut(const TemplateNode& c, std::span<const std::string_view> leaveOut) {
    return std::find(leaveOut.begin(), leaveOut.end(), c.name) != leaveOut.end();
}
}  // namespace

std::unique_ptr<Node> TemplateLibrary::BuildTree(const TemplateNode& t,
                                                 std::span<const std::string_view> leaveOut) {
    auto n = t.type->factory();
    n->SetTypeName(t.type->name);
    ApplyTree(t, *n);
    for (auto& c : t.children)
        if (!LeftOut(c, leaveOut)) n->AddChild(BuildTree(c));
    return n;
}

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

TemplateNode TemplateLibrary::ParseNode(const Json& j, const std::string& path, const TemplateNode* base,
                                        bool isRoot, const std::string& templateName) const {
    if (!j.is_object()) Fail(path, std::string("expected an object, got ") + detail::JsonKindName(j));
    // Children nest by recursion here and when the tree is built: bound it well before the stack.
    struct Depth {
        int& d;
        explicit Depth(int& depth) : d(++depth) {}
        ~Depth() { --d; }
    } depth(parseDepth_);
    if (depth.d > kMaxDepth)
        Fail(path, "children nested more than " + std::to_string(kMaxDepth) + " deep");
    static const char* kKeys[] = {"type",  "base",  "name",  "active", "position", "rotation",
                                  "scale", "layer", "order", "fields", "children"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }) ==
            std::end(kKeys))
            Fail(Child(path, it.key()),
                 "unknown key (expected one of type, base, name, active, position, rotation, "
                 "scale, layer, order, fields, children)");
    }

    TemplateNode node;
    if (j.contains("base")) {
        if (!isRoot) Fail(Child(path, "base"), "only a template's top node can name a base");
        if (!j["base"].is_string()) Fail(Child(path, "base"), "expected a template name");
        auto baseName = j["base"].get<std::string>();
        const Template* bt = nullptr;
        if (pending_) {
            auto it = pending_->find(baseName);
            if (it != pending_->end()) bt = it->second.get();
        }
        if (!bt) bt = Find(baseName);
        if (!bt)
            Fail(Child(path, "base"), "unknown base template \"" + baseName + "\" (it must be loaded first)");
        node = bt->root;
    } else if (base) {
        node = *base;
    }

    if (j.contains("type")) {
        const Json& jt = j["type"];
        if (!jt.is_string())
            Fail(Child(path, "type"), std::string("expected a type name, got ") + detail::JsonKindName(jt));
        const TypeInfo* type = registry_.Find(jt.get<std::string>());
        if (!type) Fail(Child(path, "type"), "unknown node type \"" + jt.get<std::string>() + "\"");
        if (node.type && !type->IsA(node.type))
            Fail(Child(path, "type"),
                 "type \"" + type->name + "\" does not extend the base's \"" + node.type->name + "\"");
        node.type = type;
    }
    if (!node.type) Fail(path, "missing \"type\"");

    if (j.contains("name")) {
        if (!j["name"].is_string()) Fail(Child(path, "name"), "expected a string");
        node.name = j["name"].get<std::string>();
    } else if (isRoot) {
        node.name = templateName;
    } else if (!base) {
        Fail(path, "a child needs a \"name\"");
    }

    auto readField = [&](const char* key, auto& out) {
        if (!j.contains(key)) return;
        std::string error;
        if (!FieldTraits<std::decay_t<decltype(out)>>::Parse(j[key], out, error))
            Fail(Child(path, key), error);
    };
    readField("active", node.active);
    readField("position", node.position);
    readField("rotation", node.rotation);
    readField("scale", node.scale);
    readField("layer", node.layer);
    readField("order", node.order);

    if (j.contains("fields")) {
        const Json& jf = j["fields"];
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
                    auto colon = error.find(": ");
                    Fail(Child(fpath, it.key()) + error.substr(0, colon),
                         colon == std::string::npos ? error : error.substr(colon + 2));
                }
                Fail(Child(fpath, it.key()), error);
            }
            auto existing = std::find_if(node.fields.begin(), node.fields.end(),
                                         [&](const FieldValue& f) { return f.name == fv.name; });
            if (existing != node.fields.end())
                *existing = std::move(fv);
            else
                node.fields.push_back(std::move(fv));
        }
    }

    if (j.contains("children")) {
        const Json& jc = j["children"];
        std::string cpath = Child(path, "children");
        if (!jc.is_array()) Fail(cpath, std::string("expected an array, got ") + detail::JsonKindName(jc));
        for (size_t i = 0; i < jc.size(); ++i) {
            std::string ipath = cpath + "/" + std::to_string(i);
            const Json& jci = jc[i];
            TemplateNode* match = nullptr;
            if (jci.is_object() && jci.contains("name") && jci["name"].is_string()) {
                auto cname = jci["name"].get<std::string>();
                // Same name as a child of the base: patch that child (a "type" there may narrow it).
                for (auto& existing : node.children)
                    if (existing.name == cname) {
                        match = &existing;
                        break;
                    }
            }
            if (match)
                *match = ParseNode(jci, ipath, match, false, templateName);
            else
                node.children.push_back(ParseNode(jci, ipath, nullptr, false, templateName));
        }
    }
    return node;
}

void TemplateLibrary::CheckRefs(const TemplateNode& root, const TemplateNode& n,
                                const std::string& path) const {
    for (auto& f : n.fields) {
        auto check = [&](const std::string& p) {
            if (!p.empty() && !FindByPath(root, p))
                Fail(Child(Child(path, "fields"), f.name), "no child \"" + p + "\" in this template");
        };
        if (f.resolve) {
            if (f.refPaths.empty()) check(f.refPath);
            for (auto& p : f.refPaths) check(p);
        }
    }
    for (size_t i = 0; i < n.children.size(); ++i)
        CheckRefs(root, n.children[i], path + "/children/" + std::to_string(i));
}

void TemplateLibrary::LoadText(std::string_view text, const std::string& sourceName) {
    Json doc;
    try {
        DocumentBuilder builder(doc);
        Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, true, true);
    } catch (const Json::exception& e) {
        // Parse errors, and numbers out of range such as 1e999.
        throw TemplateLoadError(sourceName + ": malformed JSON: " + e.what());
    }
    if (!doc.is_object())
        throw TemplateLoadError(sourceName + ": the file must be an object of named templates");

    std::unordered_map<std::string, std::shared_ptr<Template>> loaded;
    pending_ = &loaded;
    try {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            std::string path = Child("", it.key());
            if (loaded.count(it.key())) Fail(path, "template defined twice in this file");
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
    generation_ = ++lastGeneration;
}

void TemplateLibrary::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TemplateLoadError(path + ": cannot open the file");
    std::ostringstream ss;
    ss << in.rdbuf();
    LoadText(ss.str(), path);
}

void TemplateLibrary::LoadDirectory(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw TemplateLoadError(dir + ": no such template folder");
    std::vector<std::string> files;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    for (auto& f : files) LoadFile(f);
    CheckTemplateNames();
}

void TemplateLibrary::CheckTemplateNames() const {
    std::vector<std::string> names = Names();  // sorted, so the first failure is always the same
    for (const std::string& name : names) {
        const Template& t = *templates_.at(name);
        std::vector<std::pair<const TemplateNode*, std::string>> todo{{&t.root, Child("", name)}};
        while (!todo.empty()) {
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

std::unique_ptr<Node> TemplateLibrary::Build(const Template& t) {
    auto root = BuildTree(t.root);
    ResolveTree(t.root, *root, *root);
    root->SetTemplateName(t.name);
    return root;
}

std::unique_ptr<Node> TemplateLibrary::Build(std::string_view name) const {
    const Template* t = Find(name);
    return t ? Build(*t) : nullptr;
}

}  // namespace platform
