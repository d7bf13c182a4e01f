// GameObject: a node of the scene tree. It owns its children and its components; every other
// reference to it is a plain pointer. Objects are destroyed through engine::Destroy, which
// detaches at once and frees at the end of the frame.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <vector>
#include "engine/Component.h"
#include "engine/RectTransform.h"

namespace engine {

class Scene;

class GameObject {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    RectTransform rect;
    // Its descendants, and all they draw, lie between its left and right edges. Where it lies
    // wholly beside the screen (a neighbour page), the scene's walks skip them.
    bool childrenWithinWidth = false;

    // Active flags: own, and in the hierarchy (own flag and every ancestor's).
    bool activeSelf() const { return active_; }
    void SetActive(bool active);
    bool activeInHierarchy() const;

    // Tree.
    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int i) const { return children_[i].get(); }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // New empty child, added last. The returned pointer stays valid until the object is freed.
    GameObject* AddChild(const std::string& childName);
    // Moves this object (and ownership) under newParent as its last child, keeping its own
    // local placement. A null parent leaves it loose in the scene (not drawn).
    void SetParent(GameObject* newParent);
    // True while detached by Destroy and waiting to be freed.
    bool destroyed() const { return destroyed_; }

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto t = As<T>(c.get())) return t;
        return nullptr;
    }
    // c as a T, or null: through Component's As functions where T has one (layout and
    // drawing ask for these every frame), else by dynamic_cast.
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_same_v<T, Graphic>) return c->AsGraphic();
        else if constexpr (std::is_same_v<T, LayoutGroup>) return c->AsLayoutGroup();
        else if constexpr (std::is_same_v<T, ScrollRect>) return c->AsScrollRect();
        else if constexpr (std::is_same_v<T, Mask>) return c->AsMask();
        else if constexpr (std::is_same_v<T, LayoutElement>) return c->AsLayoutElement();
        else if constexpr (std::is_same_v<T, RichText>) return c->AsRichText();
        else return dynamic_cast<T*>(c);
    }
    // Self first, then descendants depth-first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        return FindComponentRec<T>(this, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        if (includeInactive || activeInHierarchy()) CollectRec<T>(this, includeInactive, out);
        return out;
    }
    // First descendant (depth-first, self excluded) with this name.
    GameObject* Find(const std::string& childName, bool includeInactive = true) const;

    // Placement helpers. Local position is the pivot's position in the parent's space.
    Vec2 GetLocalPosition() const;
    void SetLocalPosition(Vec2 p);
    // Rect in the parent's space, and in world (canvas) space with y up, origin at canvas centre.
    Rect ParentRect() const;
    Rect WorldRect() const;
    Vec2 Size() const;

    Scene* scene() const;

    // Internal.
    void AttachComponent(std::unique_ptr<Component> c);
    void AttachComponentSilently(std::unique_ptr<Component> c);
    std::unique_ptr<GameObject> DetachFromParent();
    void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);
    void MarkDestroyed();
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;

private:
    template <class T>
    static T* FindComponentRec(const GameObject* o, bool includeInactive) {
        if (auto t = o->GetComponent<T>()) return t;
        for (auto& ch : o->children_) {
            if (!includeInactive && !ch->active_) continue;
            if (auto t = FindComponentRec<T>(ch.get(), includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    static void CollectRec(const GameObject* o, bool includeInactive, std::vector<T*>& out) {
        for (auto& c : o->components_)
            if (auto t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& ch : o->children_) {
            if (!includeInactive && !ch->active_) continue;
            CollectRec<T>(ch.get(), includeInactive, out);
        }
    }

    bool active_ = true;
    bool destroyed_ = false;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Deep copy of original's tree with its components, made the last child of parent (or loose
// when parent is null). References that pointed into the original point into the copy; Awake
// runs on every copied component once the whole copy is wired.
GameObject* Instantiate(const GameObject* original, GameObject* parent);
template <class T>
T* Instantiate(const T* originalComponent, GameObject* parent) {
    GameObject* copy = Instantiate(originalComponent->gameObject(), parent);
    return copy->GetComponent<T>();
}
// Detaches obj at once (no longer drawn, laid out, found or hit); frees it at the end of the frame.
void Destroy(GameObject* obj);

}  // namespace engine
