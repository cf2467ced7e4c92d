#pragma once
// Named node templates loaded from assets/templates/*.json.
//
// A file is one JSON object: template name -> node. A node:
//   { "type": "UIMonster",            registered node type (or "base" instead: another template to extend)
//     "base": "MonsterBase",          optional; the new template starts as a copy of that one
//     "name": "Goblin",               node name (default: the template name; required for children)
//     "active": true, "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z],
//     "layer": 0, "order": 0,
//     "fields": { "maxHealth": 40 },  template fields the type registered
//     "children": [ { ...node... } ] }  children; with a base, a child whose name matches a base child
//                                       patches it, the others are added
// A file that fails in any way (malformed JSON, unknown type or field, wrong value type, a child
// path that does not exist) is refused whole, with the file and the JSON path in the message.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/TypeRegistry.h"

namespace platform {

struct TemplateNode {
    const TypeInfo* type = nullptr;
    std::string name;
    bool active = true;
    Vec3 position;
    Vec3 rotation;
    Vec3 scale{1, 1, 1};
    int layer = 0;
    int order = 0;
    std::vector<FieldValue> fields;
    std::vector<TemplateNode> children;

    const FieldValue* FindField(std::string_view n) const;
    const TemplateNode* FindChild(std::string_view childName) const;
};

struct Template {
    std::string name;
    std::string file;
    TemplateNode root;
};

// The same document (and the same exceptions) as Json::parse(text, nullptr, true, true), read faster
// when the text is plain JSON as our content files are.
Json ParseContentJson(std::string_view text);

class TemplateLoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TemplateLibrary {
  public:
    explicit TemplateLibrary(const TypeRegistry& registry = TypeRegistry::Global()) : registry_(registry) {}

    // Loads one file; throws TemplateLoadError and keeps nothing of the file on any error.
    void LoadFile(const std::string& path);
    // Loads JSON text as if it came from `sourceName`.
    void LoadText(std::string_view text, const std::string& sourceName);
    // Loads every *.json under `dir` (sorted by path, so bases in earlier files are found).
    void LoadDirectory(const std::string& dir);

    // Refuses (TemplateLoadError with the file and JSON path) a field that names a template the
    // library does not have. Run once everything that may be named has loaded; LoadDirectory runs it.
    void CheckTemplateNames() const;

    // Deepest nesting of children a template may have.
    static constexpr int kMaxDepth = 100;

    const Template* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;
    // Changes with every load, and no two loads of any library in the process share one: what was
    // worked out from the templates stays good while it is the same.
    uint64_t generation() const { return generation_; }

    // Builds a new, detached node tree from a template: template data copied, run-time fields at defaults.
    // Returns null for an unknown name.
    std::unique_ptr<Node> Build(std::string_view name) const;
    static std::unique_ptr<Node> Build(const Template& t);
    // The two steps of Build for one node of a template and its subtree: the detached nodes with the
    // template data, then its references resolved against `root` (paths that lead nowhere stay empty).
    // Direct children of `t` named in `leaveOut` are not built; pass the same names to both steps.
    static std::unique_ptr<Node> BuildTree(const TemplateNode& t,
                                           std::span<const std::string_view> leaveOut = {});
    static void ResolveTree(const TemplateNode& t, Node& n, Node& root,
                            std::span<const std::string_view> leaveOut = {});

  private:
    TemplateNode ParseNode(const Json& j, const std::string& path, const TemplateNode* base, bool isRoot,
                           const std::string& templateName) const;
    void CheckRefs(const TemplateNode& root, const TemplateNode& n, const std::string& path) const;

    const TypeRegistry& registry_;
    uint64_t generation_ = 0;
    mutable int parseDepth_ = 0;
    std::unordered_map<std::string, std::shared_ptr<Template>> templates_;
    // Templates of the file being loaded, visible to later entries of the same file.
    const std::unordered_map<std::string, std::shared_ptr<Template>>* pending_ = nullptr;
};

}  // namespace platform
