// Component: behaviour attached to a GameObject. Lifecycle, in the order it runs:
//   Awake     when the component is added, or when its object tree is copied by Instantiate
//   Start     before its first Update (only once the object is active in the hierarchy)
//   Update    once per frame while active, in the scene's fixed order (see UpdateOrder)
//   OnDestroy when its object is freed at the end of the frame in which it was destroyed
// Every reference a component keeps to another object or component is a plain pointer;
// RemapReferences lets Instantiate point those that led into a template at the copy.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "engine/Math.h"

namespace engine {

class GameObject;
class Component;
class Graphic;
class JsonWriter;
class LayoutElement;
class LayoutGroup;
class Mask;
class RichText;
class ScrollRect;
struct RectTransform;

// Old-to-new pointer map built by Instantiate for every object and component of the copied tree.
// Components are keyed by address, so a reference may be fixed where its class is only
// declared: components derive from Component alone, so a component's address is its base's.
class RefRemap {
public:
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const void*, void*> components;

    void Fix(GameObject*& p) const {
        if (!p) return;
        auto it = objects.find(p);
        if (it != objects.end()) p = it->second;
    }
    template <class T>
    void Fix(T*& p) const {
        if (!p) return;
        auto it = components.find(static_cast<const void*>(p));
        if (it != components.end()) p = static_cast<T*>(it->second);
    }
    template <class T>
    void FixAll(std::vector<T*>& v) const {
        for (auto& p : v) Fix(p);
    }
};

// Pointer position is given in canvas units (origin top-left, y down) and in screen pixels.
struct PointerEventData {
    Vec2 canvasPos;
    Vec2 screenPos;
    Vec2 pressCanvasPos;
};

class Component {
public:
    Component() = default;
    Component(const Component& other) : enabled(other.enabled) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject* gameObject() const { return gameObject_; }
    RectTransform& rectTransform() const;

    // Class name as shown in the scene dump ("RichText", "Deal", ...).
    virtual const char* TypeName() const = 0;
    // A copy of this component's fields; references still point where the original's did.
    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void RemapReferences(const RefRemap&) {}

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    // Lower runs first each frame; equal values run in creation order.
    virtual int UpdateOrder() const { return 0; }
    // What the scene's passes over every component each frame look for; cheaper than a
    // dynamic_cast, which compares type names. GetComponent uses them for these classes.
    virtual Graphic* AsGraphic() { return nullptr; }
    virtual LayoutGroup* AsLayoutGroup() { return nullptr; }
    virtual ScrollRect* AsScrollRect() { return nullptr; }
    virtual Mask* AsMask() { return nullptr; }
    virtual LayoutElement* AsLayoutElement() { return nullptr; }
    virtual RichText* AsRichText() { return nullptr; }
    // Extra state for the scene dump; called inside the component's JSON object.
    virtual void Dump(JsonWriter&) const {}

    // Pointer events. A component that returns true from HandlesPointer receives press,
    // release and click events that hit its object or any of its descendants.
    virtual bool HandlesPointer() const { return false; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    // The press wandered further than a tap may: no click will follow, and anything the
    // press started (a pressed look, a hold-to-repeat) should stop now.
    virtual void OnPointerCancel(const PointerEventData&) {}
    // Drags (scroll views). Once a drag begins, the pressed object gets no click.
    virtual bool HandlesDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    // A wheel turn reaches the nearest object under the pointer that takes it, as a short
    // drag of the content (the drag handlers above), without a press.
    virtual bool HandlesWheel() const { return false; }

    // Routines: resumed once per frame (with the frame time) until they return false or are stopped.
    int StartRoutine(std::function<bool(float dt)> routine);
    void StopRoutine(int id);
    void StopAllRoutines();

    bool enabled = true;

    // Internal, set by GameObject.
    GameObject* gameObject_ = nullptr;
    uint64_t creationSerial_ = 0;
    bool started_ = false;
    bool awoken_ = false;
};

// Defines TypeName and Clone for a component class.
#define DOVRETH_COMPONENT(Type)                                                    \
public:                                                                            \
    const char* TypeName() const override { return #Type; }                        \
    std::unique_ptr<::engine::Component> Clone() const override {                  \
        return std::make_unique<Type>(*this);                                      \
    }

}  // namespace engine
