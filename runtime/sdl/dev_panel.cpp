/*
 * Draws a Dear ImGui overlay for looking into and changing a running scene. `handle()` sees input
 * and says whether the overlay keeps it, `advance()` turns the frame's time into what the engine
 * should simulate, and `draw()` builds the windows and renders them. They work together through
 * flags: the buttons made in `draw()` set `paused_` and `stepOnce_`, which `advance()` reads on
 * its next call. Without `QUADS_INSPECTOR` the same methods exist as stubs that leave events and
 * time as they are.
 */
#include "runtime/sdl/dev_panel.h"

#if QUADS_INSPECTOR

#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <string>

#include "runtime/engine.h"
#include "runtime/physics.h"
#include "runtime/runner.h"
#include "runtime/sdl/renderer.h"

namespace rt::sdl {

Inspector::Inspector(SDL_Window* window, SDL_Renderer* renderer) : renderer_(renderer) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written beside the game
    ImGui::StyleColorsDark();
    // Both backends keep their state in the current ImGui context, so the context has to exist
    // before them; the destructor goes the other way round for the same reason.
    ImGui_ImplSDL2_InitForSDLRenderer(window);
    ImGui_ImplSDLRenderer_Init(renderer);
}

Inspector::~Inspector() {
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool Inspector::handle(const SDL_Event& ev) {
    // Key repeats are left out, or holding F1 would flip the overlay open and shut.
    if (ev.type == SDL_KEYDOWN && ev.key.keysym.sym == SDLK_F1 && !ev.key.repeat) {
        open_ = !open_;
        return true;
    }
    if (!open_) return false;
    // ImGui gets each event while open, even those the game will also receive, because it needs
    // mouse moves outside its windows to know when the pointer enters or leaves one.
    ImGui_ImplSDL2_ProcessEvent(&ev);
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP || ev.type == SDL_MOUSEMOTION || ev.type == SDL_MOUSEWHEEL;
    const bool keys = ev.type == SDL_KEYDOWN || ev.type == SDL_KEYUP || ev.type == SDL_TEXTINPUT;
    // The capture flags tell whether ImGui wants that kind of input, for instance with the pointer
    // over a window or a text field active. Other event types return false and go on to the game.
    return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

double Inspector::advance(Engine& engine, double dt) {
    if (!paused_) return dt;
    if (!stepOnce_) return 0;
    // Cleared as it is used, so one press of Step gives one step and the next frame stands still
    // again.
    stepOnce_ = false;
    return engine.fixedStep();  // exactly one fixed step
}

// Draws one object's row and calls itself for its child objects. A click on the row selects the
// object for the "Object" window.
void Inspector::tree(Object& o) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    bool leaf = true;
    // Children that are not objects have no row, so a node holding nothing else counts as a leaf.
    for (Node* n : o.children()) leaf = leaf && !dynamic_cast<Object*>(n);
    if (leaf) flags |= ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen;
    if (selected_.get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
    if (!o.shown()) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.55f, 0.55f, 0.55f, 1));
    // The object's address is the row's id, which keeps siblings of the same name apart. The name
    // is passed as an argument, so a percent sign in it is not read as a format.
    const bool opened = ImGui::TreeNodeEx(static_cast<void*>(&o), flags, "%s", o.name.c_str());
    if (!o.shown()) ImGui::PopStyleColor();
    // A click on the arrow opens or closes the row without changing the selection.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected_ = &o;
    // Leaves carry `NoTreePushOnOpen`, so they report open but push nothing; calling `TreePop` for
    // one would unbalance ImGui's stack.
    if (opened && !leaf) {
        for (Node* n : o.children())
            if (auto* child = dynamic_cast<Object*>(n)) tree(*child);
        ImGui::TreePop();
    }
}

// Numbers and switches are edited through the same path as a script's `set`; the rest is shown.
void Inspector::fields(Engine& engine, Object& o) {
    ImGui::Text("%s", o.path().c_str());
    bool shown = o.shownSelf();
    if (ImGui::Checkbox("shown", &shown)) shown ? o.show() : o.hide();
    Vec2 p = o.position();
    float xy[2] = {p.x, p.y};
    if (ImGui::DragFloat2("position", xy, 0.05f)) o.setPosition({xy[0], xy[1]});
    for (auto& c : o.components()) {
        if (!c->valid()) continue;
        // Each component draws an "enabled" box, and field names may recur between components; the
        // address as id scope keeps ImGui from taking them for one widget.
        ImGui::PushID(c.get());
        if (ImGui::CollapsingHeader(c->typeName(), ImGuiTreeNodeFlags_DefaultOpen)) {
            bool enabled = c->enabled;
            if (ImGui::Checkbox("enabled", &enabled)) setField(engine, *c, "enabled", enabled);
            for (const FieldInfo& f : c->type().fields) {
                // The widget follows from the JSON value just read. The integer test has to come
                // before the general number test, which integers pass too: 3 gets an integer drag,
                // 3.5 a float one.
                const json value = f.write(*c);
                if (value.is_boolean()) {
                    bool b = value.get<bool>();
                    if (ImGui::Checkbox(f.name.c_str(), &b)) setField(engine, *c, f.name, b);
                } else if (value.is_number_integer()) {
                    int i = value.get<int>();
                    if (ImGui::DragInt(f.name.c_str(), &i)) setField(engine, *c, f.name, i);
                } else if (value.is_number()) {
                    float v = value.get<float>();
                    if (ImGui::DragFloat(f.name.c_str(), &v, 0.05f)) setField(engine, *c, f.name, v);
                } else {
                    ImGui::TextDisabled("%s: %s", f.name.c_str(), value.dump().substr(0, 80).c_str());
                }
                // Refers to the last widget drawn, so this one line serves all four branches
                // above.
                if (!f.doc.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", f.doc.c_str());
            }
        }
        ImGui::PopID();
    }
}

// Lists the touching pairs by object path. A pair is skipped when either of its ids no longer
// leads to a collider, and is marked as a trigger when at least one side is.
void Inspector::contacts(Engine& engine) {
    PhysicsWorld& world = engine.scene()->physics();
    for (const Pair& p : world.touching()) {
        const Collider* a = world.collider(p.a);
        const Collider* b = world.collider(p.b);
        if (!a || !b) continue;
        ImGui::Text("%s  -  %s%s", a->object().path().c_str(), b->object().path().c_str(),
                    a->isTrigger || b->isTrigger ? "  (trigger)" : "");
    }
}

// Outlines enabled colliders of shown objects, triggers in yellow and the rest in green. Each
// point goes through `toWorld` and then `toScreen` by itself, so the outline follows the object's
// transform and the view.
void Inspector::colliders(Engine& engine, const SceneRenderer& renderer) {
    const WorldView& view = renderer.worldView();
    for (Object* o : engine.scene()->objects()) {
        if (o->destroyed() || !o->shown()) continue;
        for (const Collider* c : o->getAll<Collider>()) {
            if (!c->enabled) continue;
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            if (c->isTrigger) SDL_SetRenderDrawColor(renderer_, 255, 210, 0, 220);
            else SDL_SetRenderDrawColor(renderer_, 0, 255, 120, 220);
            // Room for the longest outline: a circle's 32 segments need 33 points, the last
            // closing the loop. A box uses 5, its first corner repeated.
            SDL_FPoint pts[33];
            int n = 0;
            if (auto* box = dynamic_cast<const BoxCollider*>(c)) {
                const Vec2 h = box->size * 0.5f;
                const Vec2 corners[5] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}, {-h.x, -h.y}};
                for (const Vec2& k : corners) {
                    const Vec2 at = view.toScreen(o->toWorld(c->offset + k));
                    pts[n++] = {at.x, at.y};
                }
            } else if (auto* circle = dynamic_cast<const CircleCollider*>(c)) {
                // Step 8, for example, has the angle 6.2831853 * 8 / 32 = 1.5708, a quarter turn,
                // which puts the point at offset + (0, radius).
                for (int i = 0; i <= 32; ++i) {
                    const float a = 6.2831853f * static_cast<float>(i) / 32;
                    const Vec2 at = view.toScreen(o->toWorld(c->offset + Vec2{circle->radius * std::cos(a), circle->radius * std::sin(a)}));
                    pts[n++] = {at.x, at.y};
                }
            }
            // A collider that is neither box nor circle leaves `n` at 0 and draws nothing.
            if (n > 1) SDL_RenderDrawLinesF(renderer_, pts, n);
        }
    }
}

void Inspector::draw(Engine& engine, const SceneRenderer& renderer) {
    // Returns before any ImGui frame begins, so each `NewFrame` is matched by the `Render` at the
    // end. The helpers below rely on the scene being there.
    if (!open_ || !engine.scene()) return;
    // Goes straight to the SDL renderer ahead of ImGui's own output, so the outlines lie beneath
    // the windows.
    if (showColliders_) colliders(engine, renderer);
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();

    // With no settings file, these first positions apply anew on each run; within a run a window
    // stays where it was dragged.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(300, 420), ImGuiCond_FirstUseEver);
    ImGui::Begin("Scene");
    ImGui::Text("scene %d, %.2f s, frame %llu", engine.buildIndex(), engine.time(), static_cast<unsigned long long>(engine.frameCount()));
    if (ImGui::Button(paused_ ? "Resume" : "Pause")) paused_ = !paused_;
    ImGui::SameLine();
    // The button is the left operand so that it is drawn in either state; a press counts only
    // while paused.
    if (ImGui::Button("Step") && paused_) stepOnce_ = true;
    ImGui::SameLine();
    ImGui::Checkbox("colliders", &showColliders_);
    ImGui::Separator();
    // Roots only, since `tree` reaches the children itself and they would otherwise appear twice.
    for (Object* o : engine.scene()->objects())
        if (!o->destroyed() && !o->parentObject()) tree(*o);
    ImGui::End();

    if (Object* o = selected_.get()) {
        ImGui::SetNextWindowPos(ImVec2(320, 10), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSize(ImVec2(340, 420), ImGuiCond_FirstUseEver);
        ImGui::Begin("Object");
        fields(engine, *o);
        ImGui::End();
    }
    ImGui::SetNextWindowPos(ImVec2(10, 440), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(420, 160), ImGuiCond_FirstUseEver);
    ImGui::Begin("Contacts");
    contacts(engine);
    ImGui::End();

    ImGui::Render();
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace rt::sdl

#else  // built without Dear ImGui: F1 does nothing, play goes on as ever

namespace rt::sdl {

Inspector::Inspector(SDL_Window*, SDL_Renderer* renderer) : renderer_(renderer) {}
Inspector::~Inspector() = default;
// Reports no event as taken, so all input reaches the game.
bool Inspector::handle(const SDL_Event&) { return false; }
double Inspector::advance(Engine&, double dt) { return dt; }
void Inspector::draw(Engine&, const SceneRenderer&) {}

}  // namespace rt::sdl

#endif
