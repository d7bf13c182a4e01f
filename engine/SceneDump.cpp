#include "engine/SceneDump.h"
#include "engine/Json.h"
#include "engine/Scene.h"

namespace engine {

namespace {

void DumpObject(JsonWriter& w, GameObject* o, Vec2 parentPivotWorld, const Rect& parentLocal, float canvasH) {
    Vec2 local = o->rect.LocalPosition(parentLocal);
    Vec2 pos = parentPivotWorld + local;
    Rect lr = o->rect.LocalRect(parentLocal);
    Rect canvas{pos.x + lr.x + Scene::kCanvasWidth / 2, canvasH / 2 - (pos.y + lr.y + lr.h), lr.w, lr.h};
    w.BeginObject();
    w.Key("name").String(o->name);
    w.Key("active").Bool(o->activeSelf());
    w.Key("visible").Bool(o->activeInHierarchy());
    w.Key("localPosition").BeginArray().Float(local.x).Float(local.y).EndArray();
    w.Key("rect").BeginArray().Float(canvas.x).Float(canvas.y).Float(canvas.w).Float(canvas.h).EndArray();
    w.Key("siblingIndex").Int(o->GetSiblingIndex());
    w.Key("components").BeginArray();
    for (auto& c : o->components()) {
        w.BeginObject();
        w.Key("type").String(c->TypeName());
        c->Dump(w);
        w.EndObject();
    }
    w.EndArray();
    w.Key("children").BeginArray();
    for (auto& ch : o->children()) DumpObject(w, ch.get(), pos, lr, canvasH);
    w.EndArray();
    w.EndObject();
}

}  // namespace

std::string SceneDump::ToJson(Scene& scene, bool pretty) {
    scene.Layout();
    JsonWriter w(pretty);
    DumpObject(w, scene.root(), {0, 0}, {0, 0, 0, 0}, scene.canvasHeight());
    return w.str();
}

}  // namespace engine
