#pragma once
// Scene files: JSON objects with their node, tag, layer and components; templates with
// overrides and parameters; references by object path, or by the role or tag a field defaults
// to; base levels a level extends; fields shared by many components. Every problem is reported
// with its file and place, never a crash.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/fields.h"

namespace rt {

class Engine;
class Scene;
class Object;

// A template with its own templates and overrides already applied.
struct ObjectTemplate {
    std::string file;
    json data;
};

class SceneLoader {
public:
    explicit SceneLoader(Engine& engine);

    // Reads, expands and builds a scene file; on any error returns null and lists them all.
    // `planned`: the file is the scene plan's name for the build index, found inside levels/ only.
    std::unique_ptr<Scene> load(const std::string& file, int buildIndex, std::vector<std::string>& errors,
                                bool planned = false);
    // Builds a copy of a template into a scene; problems are listed, the copy is still made.
    Object* instantiate(Scene& scene, const ObjectTemplate& tpl, Object* parent, std::vector<std::string>& errors);
    // Every problem of a file in levels/ (a scene, a template, shared fields or the project
    // settings), as `./quads check` prints them.
    std::vector<std::string> check(const std::string& file);

    // The strict check: every reference given, defaulted or null; tags from the project's list;
    // no two objects of one referenced path.
    bool strict = false;

    std::shared_ptr<const ObjectTemplate> templateFile(const std::string& file, std::vector<std::string>& errors);
    // A file named by the caller (a command line, a test): as given when it is there, else in levels/.
    std::string resolvePath(const std::string& file) const;
    // A file named by game data (a template, shared fields, a base level, a scene of the plan):
    // a relative path inside levels/ or, for a scene opened by its own file, inside that scene's
    // folder; anything else is refused with a message in `error`.
    bool dataPath(const std::string& name, std::string& out, std::string& error) const;

private:
    class Builder;
    void checkShared(const std::string& file, const json& data, std::vector<std::string>& errors);
    void checkChecked(const std::string& file, std::vector<std::string>& errors);
    bool sceneData(const std::string& file, json& out, std::vector<std::string>& errors, std::vector<std::string>& chain,
                   bool byCaller);
    std::unique_ptr<Scene> loadChecked(const std::string& file, int buildIndex, std::vector<std::string>& errors,
                                       bool planned);
    bool readData(const std::string& name, json& out, std::string& error) const;
    Engine& engine_;
    std::string ownFolder_;  // the folder of the scene file the caller opened, when outside levels/
    std::map<std::string, std::shared_ptr<const ObjectTemplate>> templates_;
    std::vector<std::string> templateStack_;  // for template cycles
};

// What a data file may be: its size and how deep its brackets nest.
inline constexpr size_t kMaxFileBytes = size_t(8) << 20;
inline constexpr size_t kMaxJsonDepth = 64;
// What one scene may hold once its templates are expanded, and how deep those may nest.
inline constexpr size_t kMaxObjects = 10000;
inline constexpr size_t kMaxComponents = 40000;
inline constexpr size_t kMaxTemplateDepth = 16;  // templates within templates, base levels, shared files
inline constexpr size_t kMaxObjectDepth = 24;    // children within children

// Reads a whole regular file of at most kMaxFileBytes; false (and "file: cannot be read …") when
// it cannot.
bool readTextFile(const std::string& file, std::string& out, std::string& error);
// Reads a JSON file; a malformed one gives "file:line:column: message".
bool readJsonFile(const std::string& file, json& out, std::string& error);
bool parseJsonText(const std::string& text, const std::string& file, json& out, std::string& error);

// A scene file in the one style `./quads fmt` writes: a value on one line where it fits in 120
// columns, else one member a line indented by one space; number lists always on one line.
std::string styledJson(const json& v);

// The JSON Schema of every component with its fields.
json componentSchema();
// docs/components.md: every component by family, each field with its kind, default and doc line.
std::string componentsMarkdown();

}  // namespace rt
