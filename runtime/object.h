#pragma once
// Scene objects: a node in the scene tree (where it is, what it hangs from) carrying a name,
// a tag, a layer, a shown flag and components.
#include <memory>
#include <string>
#include <vector>

#include "runtime/handle.h"
#include "runtime/math.h"

namespace rt {

class Component;
class Scene;
class Body;

class Node : public Tracked {
public:
    static constexpr const char* kTypeName = "Node";

    // World placement.
    Vec2 position() const;
    void setPosition(Vec2 p);
    float rotation() const;  // degrees, counterclockwise
    void setRotation(float degrees);
    Vec3 eulerAngles() const { return {angles_.x, angles_.y, rotation()}; }
    void setEulerAngles(Vec3 a);
    Vec2 scale() const;  // world scale (product of the chain)

    // Placement relative to the parent.
    Vec2 localPosition() const { return localPos_; }
    void setLocalPosition(Vec2 p);
    float localRotation() const { return angles_.z; }
    void setLocalRotation(float degrees);
    Vec2 localScale() const { return scale_; }
    void setLocalScale(Vec2 s);

    Vec2 right() const { return rotated({1, 0}, rotation()); }
    void rotate(float degrees) { setLocalRotation(angles_.z + degrees); }
    // Turns the node about a world point, moving it on a circle round that point.
    void rotateAround(Vec2 point, float degrees);

    // World point of a point given in this node's own frame, and back.
    Vec2 toWorld(Vec2 local) const;
    Vec2 toLocal(Vec2 world) const;

    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return children_; }
    // Attaching or detaching keeps the world placement.
    void setParent(Node* parent);

    virtual ~Node();

protected:
    friend class Object;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    Vec2 localPos_;
    Vec3 angles_;
    Vec2 scale_{1, 1};
};

class Object : public Node {
public:
    static constexpr const char* kTypeName = "Object";

    explicit Object(std::string name);
    ~Object() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool surviveLoads = false;  // moves into the next scene with its state (the music)
    float alpha = 1;            // drawing-only fade from animations; never a colour the game reads

    // Shown flag of its own, and whether it and every ancestor are shown.
    bool shownSelf() const { return shown_; }
    bool shown() const;
    void show() { setShown(true); }
    void hide() { setShown(false); }
    void setShown(bool shown);

    bool destroyed() const { return destroyed_; }
    Scene* scene() const { return scene_; }
    Object* parentObject() const { return static_cast<Object*>(parent_); }
    // "Canvas/HUD/Right": names from the root down.
    std::string path() const;
    Object* child(const std::string& relativePath) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isDead(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isDead(*c)) out.push_back(t);
        return out;
    }
    Component* add(std::unique_ptr<Component> c);
    template <class T>
    T* add() { return static_cast<T*>(add(std::make_unique<T>())); }

    // The body that moves this object: its own, else the nearest ancestor's.
    Body* body() const;

private:
    friend class Scene;
    static bool isDead(const Component& c);
    bool shown_ = true;
    bool destroyed_ = false;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace rt
