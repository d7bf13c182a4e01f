#include "engine/GameObject.h"
#include <algorithm>
#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(std::string n) : name(std::move(n)) { scene_ = Scene::Current(); }

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) { active_ = active; }

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

Scene* GameObject::scene() const { return scene_ ? scene_ : Scene::Current(); }

int GameObject::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    int cur = GetSiblingIndex();
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (cur == index) return;
    auto self = std::move(sib[cur]);
    sib.erase(sib.begin() + cur);
    sib.insert(sib.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

GameObject* GameObject::AddChild(const std::string& childName) {
    auto child = std::make_unique<GameObject>(childName);
    GameObject* raw = child.get();
    raw->scene_ = scene();
    AdoptChild(std::move(child));
    return raw;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    if (index < 0 || index >= static_cast<int>(children_.size()))
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
}

std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    if (!parent_) {
        Scene* s = scene();
        return s ? s->ReleaseLoose(this) : nullptr;
    }
    auto& sib = parent_->children_;
    for (auto it = sib.begin(); it != sib.end(); ++it) {
        if (it->get() == this) {
            auto self = std::move(*it);
            sib.erase(it);
            parent_ = nullptr;
            return self;
        }
    }
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent) {
    if (newParent == parent_ && newParent) {
        SetAsLastSibling();
        return;
    }
    auto self = DetachFromParent();
    if (!self) return;
    if (newParent)
        newParent->AdoptChild(std::move(self));
    else if (Scene* s = scene())
        s->AdoptLoose(std::move(self));
}

void GameObject::MarkDestroyed() {
    destroyed_ = true;
    for (auto& c : children_) c->MarkDestroyed();
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    if (Scene* s = scene()) s->RegisterComponent(raw);
    raw->awoken_ = true;
    Scene::Guard(raw->TypeName(), [raw] { raw->Awake(); });
}

GameObject* GameObject::Find(const std::string& childName, bool includeInactive) const {
    for (auto& ch : children_) {
        if (!includeInactive && !ch->active_) continue;
        if (ch->name == childName) return ch.get();
        if (auto f = ch->Find(childName, includeInactive)) return f;
    }
    return nullptr;
}

Rect GameObject::ParentRect() const {
    if (!parent_) return {0, 0, 0, 0};
    return parent_->rect.LocalRect(parent_->ParentRect());
}

Vec2 GameObject::Size() const { return rect.Size(ParentRect()); }

Vec2 GameObject::GetLocalPosition() const { return rect.LocalPosition(ParentRect()); }

void GameObject::SetLocalPosition(Vec2 p) { rect.SetLocalPosition(p, ParentRect()); }

Rect GameObject::WorldRect() const {
    // World position of the pivot is the sum of local positions up the chain.
    Vec2 pos{0, 0};
    for (const GameObject* o = this; o; o = o->parent_) pos = pos + o->GetLocalPosition();
    Rect local = rect.LocalRect(ParentRect());
    return {pos.x + local.x, pos.y + local.y, local.w, local.h};
}

namespace {

std::unique_ptr<GameObject> CopyTree(const GameObject* src, RefRemap& remap, std::vector<Component*>& made,
                                     Scene* scene) {
    auto dst = std::make_unique<GameObject>(src->name);
    dst->scene_ = scene;
    dst->rect = src->rect;
    dst->childrenWithinWidth = src->childrenWithinWidth;
    dst->SetActive(src->activeSelf());
    remap.objects[src] = dst.get();
    for (auto& c : src->components()) {
        auto copy = c->Clone();
        copy->gameObject_ = dst.get();
        remap.components[static_cast<const void*>(c.get())] = static_cast<void*>(copy.get());
        made.push_back(copy.get());
        // Attached without Awake: references are remapped first, then every copy wakes.
        dst->AttachComponentSilently(std::move(copy));
    }
    for (auto& ch : src->children()) dst->AdoptChild(CopyTree(ch.get(), remap, made, scene));
    return dst;
}

}  // namespace

void GameObject::AttachComponentSilently(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    components_.push_back(std::move(c));
}

GameObject* Instantiate(const GameObject* original, GameObject* parent) {
    Scene* scene = parent ? parent->scene() : (original->scene() ? original->scene() : Scene::Current());
    RefRemap remap;
    std::vector<Component*> made;
    auto copy = CopyTree(original, remap, made, scene);
    GameObject* raw = copy.get();
    if (parent)
        parent->AdoptChild(std::move(copy));
    else if (scene)
        scene->AdoptLoose(std::move(copy));
    for (Component* c : made) c->RemapReferences(remap);
    for (Component* c : made) {
        if (scene) scene->RegisterComponent(c);
        c->awoken_ = true;
        Scene::Guard(c->TypeName(), [c] { c->Awake(); });
    }
    return raw;
}

void Destroy(GameObject* obj) {
    if (!obj || obj->destroyed()) return;
    Scene* scene = obj->scene();
    auto owned = obj->DetachFromParent();
    obj->MarkDestroyed();
    if (owned && scene) scene->QueueFree(std::move(owned));
}

}  // namespace engine
