// Scene: sections in frame order.
//   1. construction, coordinates, services
//   2. bookkeeping (components, loose objects, frees, routines)
//   3. the frame: pointer dispatch, updates, routines, layout, frees
//   4. hit testing and drawing (one traversal shape for both)
#include "engine/Scene.h"
#include <algorithm>
#include <cairo.h>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/LayoutGroup.h"
#include "engine/Log.h"
#include "engine/Mask.h"
#include "engine/PreferenceStore.h"
#include "engine/RichText.h"
#include "engine/RichTextLayout.h"
#include "engine/ScrollRect.h"
#include "engine/SpriteCache.h"

namespace engine {

namespace {
Scene* g_current = nullptr;
// A window wider than it is tall gets the portrait canvas in its middle.
bool Wide(int w, int h) { return w > h; }
constexpr float kDragThreshold = 12.0f;  // canvas units a press may wander before it is a drag
constexpr float kWheelStep = 90.0f;     // canvas units a wheel notch scrolls, about three lines of text
}  // namespace

// ---- 1. construction, coordinates, services ------------------------------------------

Scene::Scene(int w, int h) : screenW_(w), screenH_(h) {
    previous_ = g_current;
    g_current = this;
    root_ = std::make_unique<GameObject>("Canvas");
    root_->scene_ = this;
    root_->rect.sizeDelta = {kCanvasWidth, canvasHeight()};
}

Scene::~Scene() {
    // Free children before the components list goes, so nothing looks at a dead scene.
    pendingFree_.clear();
    loose_.clear();
    root_.reset();
    if (g_current == this) g_current = previous_;
}

Scene* Scene::Current() { return g_current; }

void Scene::SetScreenSize(int w, int h) {
    if (std::max(1, w) != screenW_ || std::max(1, h) != screenH_) {
        redrawAll_ = true;
        warmedSerial_ = ~uint64_t{0};  // new pixel sizes want new rasters
    }
    screenW_ = std::max(1, w);
    screenH_ = std::max(1, h);
    root_->rect.sizeDelta = {kCanvasWidth, canvasHeight()};
}

float Scene::canvasHeight() const {
    if (Wide(screenW_, screenH_)) return kCanvasWidth * kWideCanvasAspect;
    return kCanvasWidth * screenH_ / static_cast<float>(screenW_);
}

float Scene::ViewWidth() const {
    if (Wide(screenW_, screenH_)) return screenH_ / kWideCanvasAspect;
    return static_cast<float>(screenW_);
}

Vec2 Scene::ScreenToCanvas(Vec2 px) const { return Vec2{px.x - ViewLeft(), px.y} * (1.0f / pixelsPerUnit()); }
Vec2 Scene::CanvasToScreen(Vec2 c) const { return c * pixelsPerUnit() + Vec2{ViewLeft(), 0}; }
Vec2 Scene::CanvasToWorld(Vec2 c) const { return {c.x - kCanvasWidth / 2, canvasHeight() / 2 - c.y}; }
Vec2 Scene::WorldToCanvas(Vec2 w) const { return {w.x + kCanvasWidth / 2, canvasHeight() / 2 - w.y}; }

void Scene::OpenURL(const std::string& url) {
    Log::Write("Opening " + url);
    if (openURL) openURL(url);
}

void Scene::Guard(const char* what, const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Write(std::string(e.what()) + " (in " + what + ")");
    } catch (...) {
        Log::Write(std::string("Unknown error (in ") + what + ")");
    }
}

int Scene::AddBackgroundWait(std::function<void()> wait) {
    backgroundWaits_.emplace_back(nextWaitId_, std::move(wait));
    return nextWaitId_++;
}

void Scene::RemoveBackgroundWait(int id) {
    std::erase_if(backgroundWaits_, [id](const auto& w) { return w.first == id; });
}

void Scene::WaitForBackgroundWork() {
    for (auto& w : backgroundWaits_) w.second();
}

// ---- 2. bookkeeping ----------------------------------------------------------------------

void Scene::RegisterComponent(Component* c) {
    c->creationSerial_ = NextSerial();
    components_.push_back(c);
    updateOrderStale_ = true;
}

void Scene::AdoptLoose(std::unique_ptr<GameObject> o) {
    o->parent_ = nullptr;
    loose_.push_back(std::move(o));
}

std::unique_ptr<GameObject> Scene::ReleaseLoose(GameObject* o) {
    for (auto it = loose_.begin(); it != loose_.end(); ++it) {
        if (it->get() == o) {
            auto owned = std::move(*it);
            loose_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Scene::QueueFree(std::unique_ptr<GameObject> o) { pendingFree_.push_back(std::move(o)); }

int Scene::AddRoutine(Component* owner, std::function<bool(float)> fn) {
    // The first pass runs at once, like a coroutine running up to its first yield.
    bool more = true;
    Guard(owner->TypeName(), [&] { more = fn(deltaTime); });
    if (!more) return 0;
    int id = nextRoutineId_++;
    routines_.push_back({owner, id, std::move(fn)});
    return id;
}

void Scene::RemoveRoutine(Component* owner, int id) {
    for (auto& r : routines_)
        if (r.owner == owner && r.id == id) r.owner = nullptr;
}

void Scene::RemoveRoutines(Component* owner) {
    for (auto& r : routines_)
        if (r.owner == owner) r.owner = nullptr;
}

namespace {
void CollectTree(GameObject* o, std::unordered_set<const GameObject*>& objs, std::unordered_set<Component*>& comps) {
    objs.insert(o);
    for (auto& c : o->components()) comps.insert(c.get());
    for (auto& ch : o->children()) CollectTree(ch.get(), objs, comps);
}
}  // namespace

void Scene::FreePending() {
    while (!pendingFree_.empty()) {
        auto batch = std::move(pendingFree_);
        pendingFree_.clear();
        std::unordered_set<const GameObject*> objs;
        std::unordered_set<Component*> comps;
        for (auto& o : batch) CollectTree(o.get(), objs, comps);
        for (Component* c : comps) Guard(c->TypeName(), [c] { c->OnDestroy(); });
        components_.erase(std::remove_if(components_.begin(), components_.end(),
                                         [&](Component* c) { return comps.count(c) > 0; }),
                          components_.end());
        updateOrderStale_ = true;
        for (auto& r : routines_)
            if (comps.count(r.owner)) r.owner = nullptr;
        if (objs.count(pressTarget_)) pressTarget_ = nullptr;
        if (objs.count(dragTarget_)) {
            dragTarget_ = nullptr;
            dragging_ = false;
        }
        batch.clear();  // OnDestroy may have queued more; the loop frees those too
    }
}

void Scene::UnregisterTree(GameObject*) {}

// ---- 3. the frame ------------------------------------------------------------------------

namespace {
bool InScene(const GameObject* o, const GameObject* root) {
    while (o->parent()) o = o->parent();
    return o == root;
}

GameObject* HandlerUp(GameObject* o, bool drag) {
    for (; o; o = o->parent())
        for (auto& c : o->components())
            if (c->enabled && (drag ? c->HandlesDrag() : c->HandlesPointer())) return o;
    return nullptr;
}

template <class F>
void ForHandlers(GameObject* o, bool drag, F f) {
    if (!o) return;
    std::vector<Component*> list;
    for (auto& c : o->components())
        if (c->enabled && (drag ? c->HandlesDrag() : c->HandlesPointer())) list.push_back(c.get());
    for (Component* c : list) Scene::Guard(c->TypeName(), [&] { f(c); });
}
}  // namespace

void Scene::DispatchWheel() {
    if (input_.wheel == 0 || input_.pointerHeld) return;
    Layout();
    const Vec2 at = ScreenToCanvas(input_.pointer);
    GameObject* o = RaycastTop(at);
    while (o) {
        bool takes = false;
        for (auto& c : o->components()) takes = takes || (c->enabled && c->HandlesWheel());
        if (takes) break;
        o = o->parent();
    }
    if (!o) return;
    // The content moves as under a finger drawn down by the turn: a turn away from the user
    // brings the top of the content back into view. Begin and drag share the moved point, so
    // a scroll view sees no fling speed.
    PointerEventData e;
    e.screenPos = input_.pointer;
    e.pressCanvasPos = at;
    e.canvasPos = {at.x, at.y + input_.wheel * kWheelStep};
    std::vector<Component*> takers;
    for (auto& c : o->components())
        if (c->enabled && c->HandlesWheel()) takers.push_back(c.get());
    for (Component* c : takers) {
        c->OnBeginDrag(e);
        c->OnDrag(e);
        c->OnEndDrag(e);
    }
}

void Scene::DispatchPointer() {
    DispatchWheel();
    PointerEventData e;
    e.screenPos = input_.pointer;
    e.canvasPos = ScreenToCanvas(input_.pointer);
    e.pressCanvasPos = pressCanvas_;
    if (input_.pointerDown) {
        Layout();  // hit tests need this frame's rects
        GameObject* hit = RaycastTop(e.canvasPos);
        pressTarget_ = HandlerUp(hit, false);
        dragTarget_ = HandlerUp(hit, true);
        dragging_ = false;
        eligibleForClick_ = pressTarget_ != nullptr;
        pressCanvas_ = e.pressCanvasPos = e.canvasPos;
        ForHandlers(pressTarget_, false, [&](Component* c) { c->OnPointerDown(e); });
    } else if (input_.pointerHeld) {
        Vec2 d = e.canvasPos - pressCanvas_;
        // A press that wanders is a gesture, not a tap, whatever it started on: a swipe that
        // begins on a button must not also click it. A drag handler pressed directly (a
        // slider) is the one exception: its drag is its use.
        if (eligibleForClick_ && pressTarget_ != dragTarget_ && std::hypot(d.x, d.y) > kDragThreshold) {
            eligibleForClick_ = false;
            ForHandlers(pressTarget_, false, [&](Component* c) { c->OnPointerCancel(e); });
        }
        if (dragTarget_ && !dragging_ && std::hypot(d.x, d.y) > kDragThreshold) {
            dragging_ = true;
            ForHandlers(dragTarget_, true, [&](Component* c) { c->OnBeginDrag(e); });
        }
        if (dragging_) ForHandlers(dragTarget_, true, [&](Component* c) { c->OnDrag(e); });
    }
    if (input_.pointerUp) {
        GameObject* press = pressTarget_;
        ForHandlers(press, false, [&](Component* c) { c->OnPointerUp(e); });
        if (press && eligibleForClick_ && !press->destroyed()) {
            Layout();
            GameObject* hit = RaycastTop(e.canvasPos);
            if (HandlerUp(hit, false) == press) ForHandlers(press, false, [&](Component* c) { c->OnPointerClick(e); });
        }
        if (dragging_) ForHandlers(dragTarget_, true, [&](Component* c) { c->OnEndDrag(e); });
        pressTarget_ = dragTarget_ = nullptr;
        dragging_ = false;
        eligibleForClick_ = false;
    }
}

void Scene::RunUpdates() {
    if (updateOrderStale_) {
        updateOrder_ = components_;
        std::stable_sort(updateOrder_.begin(), updateOrder_.end(),
                         [](Component* a, Component* b) { return a->UpdateOrder() < b->UpdateOrder(); });
        updateOrderStale_ = false;
    }
    // Components made during these updates wait for the next frame; none is freed before
    // FreePending, so every pointer here stays valid.
    for (Component* c : updateOrder_) {
        GameObject* o = c->gameObject();
        if (!o || o->destroyed() || !c->enabled || !o->activeInHierarchy() || !InScene(o, root_.get())) continue;
        if (!c->started_) {
            c->started_ = true;
            Guard(c->TypeName(), [c] { c->Start(); });
            // Start may have deactivated or destroyed it.
            if (o->destroyed() || !o->activeInHierarchy()) continue;
        }
        Guard(c->TypeName(), [c] { c->Update(); });
    }
}

void Scene::RunRoutines(float dt) {
    size_t n = routines_.size();  // routines started this frame wait for the next
    for (size_t i = 0; i < n; ++i) {
        Routine& r = routines_[i];
        if (!r.owner) continue;
        GameObject* o = r.owner->gameObject();
        if (!o || o->destroyed()) {
            r.owner = nullptr;
            continue;
        }
        bool more = true;
        auto fn = r.fn;  // the routine may start others and grow the vector
        Component* owner = r.owner;
        Guard(owner->TypeName(), [&] { more = fn(dt); });
        if (!more) routines_[i].owner = nullptr;
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Routine& r) { return !r.owner; }),
                    routines_.end());
}

void Scene::Frame(const InputState& input, float dt) {
    deltaTime = dt;
    time += dt;
    ++frameCount;
    input_ = input;
    animating_ = false;
    DispatchPointer();
    RunUpdates();
    RunRoutines(dt);
    Layout();
    FreePending();
    // However many saves the frame made, one copy goes to the writer.
    if (prefs) prefs->WritePending();
    RichTextLayout::EndFrame();
}

namespace {
void LayoutRec(GameObject* o) {
    if (!o->activeSelf()) return;
    for (auto& c : o->components()) {
        if (!c->enabled) continue;
        if (auto g = c->AsLayoutGroup()) g->SetLayout();
        if (auto s = c->AsScrollRect()) s->PlaceContent();
    }
    for (auto& ch : o->children()) LayoutRec(ch.get());
}
}  // namespace

void Scene::Layout() {
    root_->rect.sizeDelta = {kCanvasWidth, canvasHeight()};
    LayoutRec(root_.get());
}

// ---- 4. hit testing and drawing --------------------------------------------------------

namespace {

struct Visit {
    GameObject* o;
    Rect canvasRect;  // top-left origin, y down
    Rect clip;        // canvas clip in force for this object
};

// Walks the visible tree in drawing order, computing each object's canvas rect once. Unless
// besideToo, a column that keeps its children within its width is skipped while it lies
// wholly beside the clip.
template <bool besideToo = false, class F>
void Traverse(GameObject* o, Vec2 parentPivotWorld, const Rect& parentLocal, float canvasH, const Rect& clip, F& f) {
    if (!o->activeSelf()) return;
    Vec2 pos = parentPivotWorld + o->rect.LocalPosition(parentLocal);
    Rect local = o->rect.LocalRect(parentLocal);
    Rect world{pos.x + local.x, pos.y + local.y, local.w, local.h};
    Rect canvas{world.x + Scene::kCanvasWidth / 2, canvasH / 2 - (world.y + world.h), world.w, world.h};
    f(Visit{o, canvas, clip});
    Rect childClip = clip;
    if (o->GetComponent<Mask>()) childClip = clip.Intersect(canvas);
    if (childClip.w <= 0 || childClip.h <= 0) return;
    if (!besideToo && o->childrenWithinWidth && (canvas.x >= childClip.x + childClip.w || canvas.x + canvas.w <= childClip.x))
        return;
    for (auto& ch : o->children()) Traverse<besideToo>(ch.get(), pos, local, canvasH, childClip, f);
}

}  // namespace

GameObject* Scene::RaycastTop(Vec2 p) const {
    GameObject* top = nullptr;
    Rect all{0, 0, kCanvasWidth, canvasHeight()};
    auto f = [&](const Visit& v) {
        if (!v.clip.Contains(p) || !v.canvasRect.Contains(p)) return;
        for (auto& c : v.o->components()) {
            auto g = c->AsGraphic();
            if (g && g->enabled && g->raycastTarget) {
                top = v.o;
                return;
            }
        }
    };
    Traverse(root_.get(), {0, 0}, {0, 0, 0, 0}, canvasHeight(), all, f);
    return top;
}

std::vector<GameObject*> Scene::FindVisibleByName(const std::string& name) const {
    std::vector<GameObject*> out;
    Rect all{0, 0, kCanvasWidth, canvasHeight()};
    auto f = [&](const Visit& v) {
        if (v.o->name == name) out.push_back(v.o);
    };
    Traverse(root_.get(), {0, 0}, {0, 0, 0, 0}, canvasHeight(), all, f);
    return out;
}

void Scene::VisitVisible(const std::function<void(GameObject*, const Rect&, const Rect&)>& f) const {
    Rect all{0, 0, kCanvasWidth, canvasHeight()};
    auto visit = [&](const Visit& v) { f(v.o, v.canvasRect, v.clip); };
    Traverse(root_.get(), {0, 0}, {0, 0, 0, 0}, canvasHeight(), all, visit);
}

bool Scene::ShownAt(const GameObject* o, Vec2 p) const {
    Rect all{0, 0, kCanvasWidth, canvasHeight()};
    if (!all.Contains(p)) return false;
    bool shown = false;
    auto f = [&](const Visit& v) {
        if (v.o == o) shown = v.clip.Contains(p) && v.canvasRect.Contains(p);
    };
    Traverse(root_.get(), {0, 0}, {0, 0, 0, 0}, canvasHeight(), all, f);
    return shown;
}

void Scene::CollectDrawItems(std::vector<DrawItem>& out) {
    out.clear();
    const Rect all{0, 0, kCanvasWidth, canvasHeight()};
    auto f = [&](const Visit& v) {
        const bool clipped = !(v.clip.x <= 0 && v.clip.y <= 0 && v.clip.w >= all.w && v.clip.h >= all.h);
        for (auto& c : v.o->components()) {
            auto g = c->AsGraphic();
            if (!g || !g->enabled) continue;
            const Rect& r = v.canvasRect;
            if (r.w <= 0 || r.h <= 0) continue;
            if (clipped && (r.Intersect(v.clip).w <= 0 || r.Intersect(v.clip).h <= 0)) continue;
            Color color = g->EffectiveColor();
            Rect local = g->DrawBounds(r.w, r.h);
            // What lies wholly off the canvas (the neighbour pages, a hidden menu) is not drawn.
            Rect bounds = Rect{r.x + local.x, r.y + local.y, local.w, local.h}.Intersect(clipped ? v.clip : all);
            if (bounds.w <= 0 || bounds.h <= 0) continue;
            StateHash state;
            state.Add(r).Add(clipped).Add(color);
            if (clipped) state.Add(v.clip);
            g->HashDrawState(state);
            Rect opaque = g->OpaqueRect(r.w, r.h);
            opaque = opaque.w > 0 && opaque.h > 0
                         ? Rect{r.x + opaque.x, r.y + opaque.y, opaque.w, opaque.h}.Intersect(clipped ? v.clip : all)
                         : Rect{};
            out.push_back({g, r, v.clip, bounds, opaque, clipped, state.value()});
        }
    };
    Traverse(root_.get(), {0, 0}, {0, 0, 0, 0}, canvasHeight(), all, f);
}

// An opaque plain fill over the whole canvas, drawn first, leaves nothing of what was under it.
bool Scene::CoversCanvas(const DrawItem& first) const {
    auto image = dynamic_cast<const Image*>(first.graphic);
    if (!image || image->sprite || image->filled || first.clipped) return false;
    const Rect& r = first.box;
    return image->EffectiveColor().a >= 1 && r.x <= 0 && r.y <= 0 && r.x + r.w >= kCanvasWidth &&
           r.y + r.h >= canvasHeight();
}

namespace {

// Opaque rects smaller than this (canvas units squared) are not worth the test: cards,
// badges and buttons hide little.
constexpr float kMinCoverArea = 120 * 120;
constexpr size_t kMaxHoles = 6;
// Each piece left around the holes paints the item once more, clipped to it.
constexpr size_t kMaxPieces = 12;

float Area(const Rect& r) { return r.w * r.h; }

bool Overlap(const Scene::PixelRect& a, const Scene::PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The whole pixels inside r at ppu pixels a unit, less one on each side: a sprite lands on
// whole pixels, up to half a pixel from its unit box.
Scene::PixelRect InnerPixels(const Rect& r, float ppu) {
    const int x0 = static_cast<int>(std::ceil(r.x * ppu)) + 1, y0 = static_cast<int>(std::ceil(r.y * ppu)) + 1;
    const int x1 = static_cast<int>(std::floor((r.x + r.w) * ppu)) - 1;
    const int y1 = static_cast<int>(std::floor((r.y + r.h) * ppu)) - 1;
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// outer less the holes (inside it, apart from each other), as rects: bands between the holes'
// top and bottom edges, each cut at the holes that cross it, and a band joined to the one
// above where their cuts are the same.
std::vector<Scene::PixelRect> Pieces(const Scene::PixelRect& outer, const std::vector<Scene::PixelRect>& holes) {
    std::vector<int> ys{outer.y, outer.y + outer.h};
    for (const Scene::PixelRect& h : holes) ys.insert(ys.end(), {h.y, h.y + h.h});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<Scene::PixelRect> out;
    std::vector<Scene::PixelRect> above;  // the previous band's pieces
    for (size_t b = 0; b + 1 < ys.size(); ++b) {
        const int y0 = ys[b], y1 = ys[b + 1];
        std::vector<std::pair<int, int>> cuts;
        for (const Scene::PixelRect& h : holes)
            if (h.y <= y0 && h.y + h.h >= y1) cuts.push_back({h.x, h.x + h.w});
        std::sort(cuts.begin(), cuts.end());
        std::vector<Scene::PixelRect> band;
        int x = outer.x;
        for (const auto& [c0, c1] : cuts) {
            if (c0 > x) band.push_back({x, y0, c0 - x, y1 - y0});
            x = std::max(x, c1);
        }
        if (outer.x + outer.w > x) band.push_back({x, y0, outer.x + outer.w - x, y1 - y0});
        bool same = band.size() == above.size();
        for (size_t k = 0; same && k < band.size(); ++k) same = band[k].x == above[k].x && band[k].w == above[k].w;
        if (same && !band.empty()) {
            for (size_t k = 0; k < band.size(); ++k) out[out.size() - band.size() + k].h += y1 - y0;
        } else {
            out.insert(out.end(), band.begin(), band.end());
        }
        above = band;
    }
    return out;
}

}  // namespace

// For the item at index i: the pixels that opaque items drawn after it cover, as rects that do
// not overlap, largest first. Returns false when they cover all of `hit`, so it need not be
// drawn at all.
bool Scene::CoveredParts(const std::vector<DrawItem>& items, const std::vector<size_t>& covers, size_t i,
                         const Rect& hit, std::vector<PixelRect>& holes) const {
    holes.clear();
    const float ppu = pixelsPerUnit();
    std::vector<std::pair<float, PixelRect>> found;
    for (auto it = std::upper_bound(covers.begin(), covers.end(), i); it != covers.end(); ++it) {
        const Rect over = items[*it].opaque.Intersect(hit);
        if (over.w <= 0 || over.h <= 0) continue;
        const PixelRect px = InnerPixels(over, ppu);
        if (px.w <= 0 || px.h <= 0) continue;
        if (over.w >= hit.w && over.h >= hit.h) {
            // Covering all of hit in canvas units, and hit's own whole pixels too.
            const PixelRect all = InnerPixels(items[*it].opaque, ppu);
            const int hx0 = static_cast<int>(std::floor(hit.x * ppu)), hy0 = static_cast<int>(std::floor(hit.y * ppu));
            const int hx1 = static_cast<int>(std::ceil((hit.x + hit.w) * ppu));
            const int hy1 = static_cast<int>(std::ceil((hit.y + hit.h) * ppu));
            if (all.x <= hx0 && all.y <= hy0 && all.x + all.w >= hx1 && all.y + all.h >= hy1) return false;
        }
        found.push_back({static_cast<float>(px.w) * px.h, px});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [area, px] : found) {
        if (holes.size() == kMaxHoles) break;
        bool apart = true;
        for (const PixelRect& h : holes) apart = apart && !Overlap(h, px);
        if (apart) holes.push_back(px);
    }
    return true;
}

void Scene::PaintItems(cairo_t* cr, const std::vector<DrawItem>& items, const Rect& region) {
    cairo_save(cr);
    if (items.empty() || !CoversCanvas(items.front())) {
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
    }
    // The large opaque items in the region, in drawing order.
    std::vector<size_t> covers;
    if (!paintCovered)
        for (size_t i = 0; i < items.size(); ++i)
            if (Area(items[i].opaque.Intersect(region)) >= kMinCoverArea) covers.push_back(i);
    std::vector<PixelRect> holes;
    cairo_matrix_t pixels;
    cairo_get_matrix(cr, &pixels);
    float ppu = pixelsPerUnit();
    cairo_scale(cr, ppu, ppu);
    std::vector<PixelRect> pieces;
    auto paint = [&](const DrawItem& item) {
        cairo_save(cr);
        if (item.clipped) {
            cairo_rectangle(cr, item.clip.x, item.clip.y, item.clip.w, item.clip.h);
            cairo_clip(cr);
        }
        cairo_translate(cr, item.box.x, item.box.y);
        item.graphic->Draw(cr, item.box.w, item.box.h);
        cairo_restore(cr);
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        Rect hit = item.bounds.Intersect(region);
        if (hit.w <= 0 || hit.h <= 0) continue;
        if (!covers.empty() && !CoveredParts(items, covers, i, hit, holes)) continue;
        if (holes.empty()) {
            paint(item);
            continue;
        }
        // The item is painted around the holes, a piece at a time, each clipped to a box of
        // whole pixels: a clip of one box leaves every pixel as an unclipped drawing makes it,
        // where one of many boxes can round an edge's shading a level apart.
        const int x0 = static_cast<int>(std::floor(hit.x * ppu)) - 1, y0 = static_cast<int>(std::floor(hit.y * ppu)) - 1;
        const PixelRect outer{x0, y0, static_cast<int>(std::ceil((hit.x + hit.w) * ppu)) + 1 - x0,
                              static_cast<int>(std::ceil((hit.y + hit.h) * ppu)) + 1 - y0};
        pieces = Pieces(outer, holes);
        while (pieces.size() > kMaxPieces && !holes.empty()) {
            holes.pop_back();  // the smallest
            pieces = Pieces(outer, holes);
        }
        for (const PixelRect& piece : pieces) {
            cairo_save(cr);
            cairo_set_matrix(cr, &pixels);
            cairo_rectangle(cr, piece.x, piece.y, piece.w, piece.h);
            cairo_clip(cr);
            cairo_scale(cr, ppu, ppu);
            paint(item);
            cairo_restore(cr);
        }
    }
    cairo_restore(cr);
}

void Scene::Draw(cairo_t* cr) {
    std::vector<DrawItem> items;
    CollectDrawItems(items);
    // A wide window shows the canvas in its middle, with nothing beside it: not the
    // neighbouring pages, not the hidden menu.
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    cairo_translate(cr, ViewLeft(), 0);
    cairo_rectangle(cr, 0, 0, std::ceil(ViewWidth()), screenH_);
    cairo_clip(cr);
    PaintItems(cr, items, {0, 0, kCanvasWidth, canvasHeight()});
    cairo_restore(cr);
}

namespace {
bool SameDrawing(const Scene::DrawItem& a, const Scene::DrawItem& b) {
    return a.graphic == b.graphic && a.state == b.state && a.bounds.x == b.bounds.x && a.bounds.y == b.bounds.y &&
           a.bounds.w == b.bounds.w && a.bounds.h == b.bounds.h;
}

// The smallest rect holding every rect it is given.
struct Extent {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void Add(const Rect& r) {
        x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.w), y1 = std::max(y1, r.y + r.h);
    }
    bool Empty() const { return x1 < x0; }
    Rect ToRect() const { return {x0, y0, x1 - x0, y1 - y0}; }
};
}  // namespace

namespace {

// A longest strictly rising subsequence of v, its values in order.
std::vector<size_t> LongestRising(const std::vector<size_t>& v) {
    std::vector<size_t> tails;  // index into v of the smallest tail of a rising run of each length
    std::vector<size_t> prev(v.size(), SIZE_MAX);
    for (size_t i = 0; i < v.size(); ++i) {
        auto at = std::lower_bound(tails.begin(), tails.end(), v[i], [&](size_t t, size_t x) { return v[t] < x; });
        if (at != tails.begin()) prev[i] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<size_t> out;
    for (size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = prev[i]) out.push_back(v[i]);
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace

bool Scene::FindChanges(Rect& changed, bool& full) const {
    full = redrawAll_;
    if (full) return true;
    Extent extent;
    bool aligned = nextItems_.size() == drawnItems_.size();
    for (size_t i = 0; aligned && i < nextItems_.size(); ++i) aligned = nextItems_[i].graphic == drawnItems_[i].graphic;
    if (aligned) {
        // Same objects in the same order: only those whose state moved need their old and new
        // places painted again, with everything that overlaps them.
        for (size_t i = 0; i < nextItems_.size(); ++i) {
            if (SameDrawing(nextItems_[i], drawnItems_[i])) continue;
            extent.Add(nextItems_[i].bounds);
            extent.Add(drawnItems_[i].bounds);
        }
        changed = extent.ToRect();
        return !extent.Empty();
    }
    // Objects came, went or changed places in the order (a page turn, a card brought to the
    // front). What stayed as it was, in the same order among itself, keeps its pixels; the
    // places of everything else are painted again. Among the unchanged objects, the most that
    // keep their order do; the rest moved in the order and are painted again where they lie.
    std::unordered_map<const Graphic*, size_t> before;
    before.reserve(drawnItems_.size());
    for (size_t j = 0; j < drawnItems_.size(); ++j) before[drawnItems_[j].graphic] = j;
    std::vector<size_t> same;  // old indices of the unchanged objects, in the new order
    for (const DrawItem& item : nextItems_) {
        auto it = before.find(item.graphic);
        if (it == before.end() || !SameDrawing(item, drawnItems_[it->second]))
            extent.Add(item.bounds);
        else
            same.push_back(it->second);
    }
    std::vector<char> kept(drawnItems_.size(), 0);
    for (size_t k : LongestRising(same)) kept[k] = 1;
    for (size_t j = 0; j < drawnItems_.size(); ++j)
        if (!kept[j]) extent.Add(drawnItems_[j].bounds);
    changed = extent.ToRect();
    return true;
}

// What is built but not drawn (the neighbour pages beside the screen, a long page below the
// fold) has its sprites rasterised in frames that draw nothing, a few milliseconds a frame,
// so the turn or the scroll that first shows them does not pay for the panels and the felt.
// Not in the frame that built them (the one after a turn, which builds the neighbour pages):
// in a later one, when the window has woken with nothing to do while the reader reads.
void Scene::WarmHidden() {
    if (warmedSerial_ == serial_) return;
    if (warmSeenSerial_ != serial_) {
        warmSeenSerial_ = serial_;
        return;
    }
    constexpr double kBudgetMs = 2;
    constexpr double kLargeRaster = 500000;  // pixels
    const auto start = std::chrono::steady_clock::now();
    const float ppu = pixelsPerUnit();
    const Rect all{0, 0, kCanvasWidth, canvasHeight()};
    bool outOfTime = false;
    auto spent = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(); };
    auto f = [&](const Visit& v) {
        if (outOfTime) return;
        const Rect& r = v.canvasRect;
        if (r.w <= 0 || r.h <= 0) return;
        for (auto& c : v.o->components()) {
            Graphic* g = c->AsGraphic();
            if (!g || !g->enabled || g->EffectiveColor().a <= 0) continue;
            RichText* text = c->AsRichText();
            Image* image = text ? nullptr : dynamic_cast<Image*>(g);
            if (!text && (!image || !image->sprite)) continue;
            // On screen, it was drawn, and its raster and glyphs made, already.
            const Rect local = g->DrawBounds(r.w, r.h);
            const Rect shown = Rect{r.x + local.x, r.y + local.y, local.w, local.h}.Intersect(v.clip).Intersect(all);
            if (shown.w > 0 && shown.h > 0) continue;
            if (text) {
                text->WarmGlyphs(ppu, r.w);
            } else {
                // A large whole raster (the felt) may take most of a frame to make: it starts
                // a frame of its own rather than follow other work.
                if (image->sprite->slice <= 0 && r.w * r.h * ppu * ppu > kLargeRaster && spent() > kBudgetMs / 8) {
                    outOfTime = true;
                    return;
                }
                SpriteCache::Warm(image->sprite, r.w, r.h, ppu, image->EffectiveColor());
            }
            outOfTime = spent() > kBudgetMs;
        }
    };
    // Beside the screen too: that is where the neighbour pages wait to be turned to.
    Traverse<true>(root_.get(), {0, 0}, {0, 0, 0, 0}, canvasHeight(), all, f);
    if (!outOfTime) warmedSerial_ = serial_;  // else the next frame that draws nothing goes on
}

bool Scene::DrawChanges(cairo_t* cr, PixelRect* damage) {
    CollectDrawItems(nextItems_);
    Rect changed;
    bool full = false;
    if (!FindChanges(changed, full)) {
        WarmHidden();
        return false;
    }
    // Whole pixels, one more on each side for antialiased edges.
    // Pixels of the canvas's view, which a wide window centres with black beside it.
    const float ppu = pixelsPerUnit();
    const int left = static_cast<int>(ViewLeft()), viewW = static_cast<int>(std::ceil(ViewWidth()));
    PixelRect px{0, 0, viewW, screenH_};
    if (!full) {
        int a = std::max(0, static_cast<int>(std::floor(changed.x * ppu)) - 1);
        int b = std::max(0, static_cast<int>(std::floor(changed.y * ppu)) - 1);
        int c = std::min(viewW, static_cast<int>(std::ceil((changed.x + changed.w) * ppu)) + 1);
        int d = std::min(screenH_, static_cast<int>(std::ceil((changed.y + changed.h) * ppu)) + 1);
        px = {a, b, std::max(0, c - a), std::max(0, d - b)};
    } else if (left > 0) {
        cairo_save(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    if (px.w > 0 && px.h > 0) {
        cairo_save(cr);
        cairo_translate(cr, left, 0);
        cairo_rectangle(cr, px.x, px.y, px.w, px.h);
        cairo_clip(cr);
        PaintItems(cr, nextItems_, {px.x / ppu, px.y / ppu, px.w / ppu, px.h / ppu});
        cairo_restore(cr);
    }
    std::swap(drawnItems_, nextItems_);
    redrawAll_ = false;
    if (damage) *damage = full ? PixelRect{0, 0, screenW_, screenH_} : PixelRect{px.x + left, px.y, px.w, px.h};
    return true;
}

}  // namespace engine
