// docs/components.md, written from the components' schema so that it cannot drift from the
// code: every component, grouped with the others that share its behaviour (a family), each
// field with its kind, default, the role or tag it defaults to and its doc line.
#include <algorithm>
#include <map>
#include <sstream>
#include <vector>

#include "runtime/scene_file.h"

namespace rt {

namespace {

// Names a field's kind from its schema, the most telling form first: an enum lists its values even
// when a type is given too.
std::string kindOf(const json& p) {
    if (p.contains("enum")) {
        std::string s = "one of";
        for (auto& e : p["enum"]) s += " `" + e.get<std::string>() + "`";
        return s;
    }
    const json& t = p.value("type", json());
    if (t.is_array()) return "reference";  // a path, or null for none
    if (!t.is_string()) return "value";
    const std::string type = t.get<std::string>();
    // The fallbacks 0 and -1 differ on purpose: an array with `minItems` but no `maxItems` never
    // passes as fixed. With both at 2 the result is "array of 2"; with 2 and 4 it is "list".
    if (type == "array" && p.contains("minItems") && p.value("minItems", 0) == p.value("maxItems", -1))
        return "array of " + std::to_string(p["minItems"].get<int>());
    if (type == "array") return "list";
    return type;
}

// A table cell: pipes and newlines would break the row.
std::string cell(std::string s) {
    std::string out;
    for (char c : s) {
        if (c == '|') out += "\\|";
        else if (c == '\n') out += ' ';
        else out += c;
    }
    return out;
}

// A default as inline code, already escaped for a table cell. Null gives an empty text, so a field
// without a default and one whose default is null look the same to the caller.
std::string valueText(const json& v) {
    if (v.is_null()) return "";
    std::string s(1, '`');
    s += cell(v.dump());
    s += '`';
    return s;
}

}  // namespace

std::string componentsMarkdown() {
    // A copy, since the schema it is taken from is a temporary. It stays unchanged to the end,
    // which keeps the references and pointers into it below valid. Being const, it cannot grow a
    // missing key on lookup, so optional keys are tested with `contains` or read with `value`.
    const json defs = componentSchema()["$defs"];
    // Members of a family share one behaviour, and so one doc line.
    std::map<std::string, std::vector<std::string>> byDoc;
    // The map sorts by doc text; this list keeps the order in which each text was first met, and
    // the sections follow it. Components without a description share the empty text and so land in
    // one section.
    std::vector<std::string> order;
    for (auto& [name, def] : defs.items()) {
        const std::string doc = def.value("description", "");
        if (byDoc[doc].empty()) order.push_back(doc);
        byDoc[doc].push_back(name);
    }
    std::ostringstream md;
    md << "# Components\n\n"
          "Written by `./quads schema --markdown` from the components as built; a test fails when this\n"
          "file is stale (`./quads schema --markdown > docs/components.md` brings it up to date). Components\n"
          "that share one behaviour are a family, listed together; where their defaults differ, the\n"
          "default column names each member's. A reference field names an object by path (or `null` for\n"
          "none); where it has a role or a tag, a scene that leaves it out gets the object of that role\n"
          "(`roles` in the scene or its base level) or the one object with that tag.\n";
    for (const std::string& doc : order) {
        const auto& members = byDoc[doc];
        md << "\n## ";
        for (size_t i = 0; i < members.size(); ++i) md << (i ? ", " : "") << '`' << members[i] << '`';
        md << "\n\n" << (doc.empty() ? "(no description)" : doc) << "\n";
        const json& first = defs[members.front()];
        if (first.contains("x-operations")) {
            md << "\nOperations:";
            for (auto& op : first["x-operations"]) md << " `" << op.get<std::string>() << '`';
            md << "\n";
        }
        // Fields in the first member's order; a field some members lack says so.
        std::vector<std::string> fields;
        // The union of the members' fields: with A having x, y and B having y, z the rows are x,
        // y, z. A linear search keeps the order, which a set would lose.
        for (auto& name : members)
            for (auto& [f, p] : defs[name]["properties"].items())
                if (f != "type" && std::find(fields.begin(), fields.end(), f) == fields.end()) fields.push_back(f);
        // A family whose members have no field but `type` gets its heading and doc line, without
        // an empty table.
        if (fields.empty()) continue;
        md << "\n| field | kind | default | defaults to | |\n|---|---|---|---|---|\n";
        for (const std::string& f : fields) {
            // The first member that has the field supplies the row's kind, doc line and role or
            // tag. It is set by the end of the loop, because each field name came from one of
            // these members.
            const json* shown = nullptr;
            std::map<std::string, std::vector<std::string>> defaults;  // default text -> members
            std::vector<std::string> without;
            for (auto& name : members) {
                const json& props = defs[name]["properties"];
                if (!props.contains(f)) {
                    without.push_back(name);
                    continue;
                }
                if (!shown) shown = &props[f];
                // Grouping by the printed text puts members with equal defaults under one entry.
                defaults[valueText(props[f].value("default", json()))].push_back(name);
            }
            auto names = [](const std::vector<std::string>& who) {
                std::string s;
                for (size_t i = 0; i < who.size(); ++i) s += (i ? ", " : "") + who[i];
                return s;
            };
            std::string def;
            // One shared default stands alone; differing ones are named by member. With A at 1, B
            // at 2 and C lacking the field, the cell reads "A: `1`; B: `2`; not in C".
            if (defaults.size() == 1) {
                def = defaults.begin()->first;
            } else {
                for (auto& [text, who] : defaults)
                    def += (def.empty() ? "" : "; ") + names(who) + ": " + (text.empty() ? std::string("none") : text);
            }
            if (!without.empty()) def += (def.empty() ? "" : "; ") + std::string("not in ") + names(without);
            std::string to;
            if (shown->contains("x-default-role")) to = "role `" + (*shown)["x-default-role"].get<std::string>() + "`";
            // Comes second, so a tag replaces a role if a field has both.
            if (shown->contains("x-default-tag")) to = "tag `" + (*shown)["x-default-tag"].get<std::string>() + "`";
            // `def` goes in without `cell`, since `valueText` has escaped it already; a second
            // pass would put another backslash before each pipe.
            md << "| `" << f << "` | " << cell(kindOf(*shown)) << " | " << def << " | " << to << " | "
               << cell(shown->value("description", "")) << " |\n";
        }
    }
    return md.str();
}

}  // namespace rt
